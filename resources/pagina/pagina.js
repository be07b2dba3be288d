// The phone's side of Brindoma: pair with the carer's code, then follow the
// user's message live and send pictures, new lines, deletions and yes/no
// questions. Plain script: no framework, nothing from outside the home
// network.
"use strict";

const $ = (id) => document.getElementById(id);
let socket = null;
let asking = false;
let library = [];
// Set when the program said why this page must not reconnect by itself.
let stopped = false;
const CALL = "Em chamada com outro computador: o que tocar aqui não é entregue";

function status(text) { $("estado").textContent = text; }

// The word is drawn in the picture itself, under it: written again it
// would show twice. It stays the picture's name for a screen reader.
function figure(p, w) {
  const fig = document.createElement("figure");
  const img = document.createElement("img");
  img.alt = w;
  img.title = w;
  if (p >= 0) img.src = "/imagem/" + p;
  fig.append(img);
  return fig;
}

function newLine(container) {
  const line = document.createElement("div");
  line.className = "linha";
  container.append(line);
  return line;
}

function lastLine(container) { return container.lastElementChild || newLine(container); }

function showState(message) {
  const area = $("mensagem");
  area.replaceChildren();
  for (const pictures of message.linhas) {
    const line = newLine(area);
    for (const picture of pictures) line.append(figure(picture.p, picture.w));
  }
  if (!area.lastElementChild) newLine(area);
  status(message.chamada ? CALL : message.descanso ? "Ligado · o varrimento descansa" : "Ligado");
}

function receive(event) {
  let message;
  try { message = JSON.parse(event.data); } catch (e) { return; }
  const area = $("mensagem");
  switch (message.t) {
    case "estado": showState(message); break;
    case "imagem": lastLine(area).append(figure(message.p, message.w)); break;
    case "linha": newLine(area); break;
    case "falado": lastLine(area).classList.add("falada"); break;
    case "enviada":
      if (message.acao === "linha") newLine($("enviadas"));
      else if (message.acao === "apagar") { const l = lastLine($("enviadas")); if (l.lastElementChild) l.lastElementChild.remove(); }
      else lastLine($("enviadas")).append(figure(message.p, message.w));
      break;
    case "resposta": {
      const answer = document.createElement("p");
      answer.className = "resposta";
      const said = message.sem_resposta ? "Sem resposta" : "Resposta: " + (message.sim ? "Sim" : "Não");
      answer.textContent = said;
      $("enviadas").append(answer);
      status(said);
      break;
    }
    case "nao_entregue": {
      // Not kept for later: shown plainly as not delivered.
      const line = lastLine($("enviadas"));
      const item = message.p !== undefined ? figure(message.p, "") : document.createElement("span");
      item.classList.add("nao-entregue");
      const note = document.createElement("span");
      note.textContent = "não entregue";
      item.append(note);
      line.append(item);
      status(CALL);
      break;
    }
    case "erro":
      if (message.porque === "sem emparelhamento") { showPairing(); return; }
      if (message.porque === "removido") {
        stopped = true;
        showPairing("Este telemóvel foi removido por quem cuida do Brindoma. Para voltar, peça um código novo.");
        return;
      }
      if (message.porque === "cheio") {
        stopped = true;
        status("Já há oito telemóveis ligados. Quando um sair, recarregue esta página.");
        return;
      }
      if (message.porque === "substituída") {
        stopped = true;
        status("Esta página foi aberta noutro separador. Recarregue para a usar aqui.");
        return;
      }
      status("Não foi possível: " + message.porque);
      break;
  }
}

function connect() {
  socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ligacao");
  socket.onmessage = receive;
  socket.onclose = () => {
    socket = null;
    if (stopped) return;
    status("Ligação perdida: a tentar de novo…");
    setTimeout(start, 2000);
  };
}

function send(object) { if (socket && socket.readyState === WebSocket.OPEN) socket.send(JSON.stringify(object)); }

function showCategory(index) {
  const category = library[index];
  for (const button of $("categorias").children) button.setAttribute("aria-current", String(button.dataset.index == index));
  const pictures = $("imagens");
  pictures.replaceChildren();
  for (const picture of category.imagens) {
    const button = document.createElement("button");
    button.type = "button";
    const img = document.createElement("img");
    img.alt = "";
    img.src = "/imagem/" + picture.p;
    img.loading = "lazy";
    // The picture shows its word; the button is named by it too.
    button.setAttribute("aria-label", picture.w);
    button.title = picture.w;
    button.dataset.palavra = picture.w;
    button.append(img);
    button.addEventListener("click", () => {
      send({ t: asking ? "pergunta" : "imagem", p: picture.p });
      if (!asking) return;
      // What was asked stays beside its answer.
      lastLine($("enviadas")).append(figure(picture.p, picture.w + " ?"));
      setAsking(false);
    });
    pictures.append(button);
  }
}

function setAsking(on) {
  asking = on;
  $("pergunta").setAttribute("aria-pressed", String(on));
  $("dica").hidden = !on;
}

function showLibrary(data) {
  library = data.categorias;
  const categories = $("categorias");
  categories.replaceChildren();
  library.forEach((category, index) => {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = category.nome;
    button.dataset.index = index;
    button.addEventListener("click", () => showCategory(index));
    categories.append(button);
  });
  if (library.length) showCategory(0);
}

function showPairing(why) {
  $("conversa").hidden = true;
  $("parear").hidden = false;
  status(why || "Este telemóvel ainda não está emparelhado");
  $("parear-erro").textContent = why || "";
  $("codigo").focus();
}

async function start() {
  let answer;
  try { answer = await fetch("/biblioteca", { credentials: "same-origin" }); } catch (e) {
    status("Sem ligação ao Brindoma: a tentar de novo…");
    setTimeout(start, 3000);
    return;
  }
  if (answer.status === 401) { showPairing(stopped ? $("parear-erro").textContent : ""); return; }
  if (!answer.ok) { status("O Brindoma não respondeu"); setTimeout(start, 3000); return; }
  showLibrary(await answer.json());
  $("parear").hidden = true;
  $("conversa").hidden = false;
  connect();
}

$("form-parear").addEventListener("submit", async (event) => {
  event.preventDefault();
  // The code as typed: "482 913" is fine, the program reads its digits.
  const body = new URLSearchParams({ codigo: $("codigo").value, nome: $("nome").value.trim() });
  const answer = await fetch("/parear", { method: "POST", body, credentials: "same-origin" });
  const text = await answer.text();
  const errors = {
    400: "Escreva só os algarismos do código",
    429: "Demasiadas tentativas: espere cinco minutos",
    409: "Já há telemóveis demais emparelhados",
    503: "O Brindoma não conseguiu guardar: avise quem cuida dele",
  };
  if (answer.ok) { stopped = false; $("parear-erro").textContent = ""; // The categories' strip is held just under the message bar, whatever its height.
new ResizeObserver(() => {
  document.documentElement.style.setProperty("--barra", $("barra-mensagem").offsetHeight + "px");
}).observe($("barra-mensagem"));

start(); return; }
  $("parear-erro").textContent = answer.status === 403
    ? (text === "sem codigo" ? "Não há código aberto: peça a quem cuida que abra «Telemóvel» no Brindoma" : "Código errado")
    : errors[answer.status] || "Não foi possível emparelhar";
});
$("nova-linha").addEventListener("click", () => send({ t: "linha" }));
$("apagar").addEventListener("click", () => send({ t: "apagar" }));
$("pergunta").addEventListener("click", () => setAsking(!asking));

// The categories' strip is held just under the message bar, whatever its height.
new ResizeObserver(() => {
  document.documentElement.style.setProperty("--barra", $("barra-mensagem").offsetHeight + "px");
}).observe($("barra-mensagem"));

start();
