// The phone's side of Brindoma: pair with the carer's code, then follow the
// user's message live and send pictures, new lines, deletions and yes/no
// questions. Plain script: no framework, nothing from outside the home
// network.
"use strict";

const $ = (id) => document.getElementById(id);
let socket = null;
let asking = false;
let library = [];

function status(text) { $("estado").textContent = text; }

function figure(p, w) {
  const fig = document.createElement("figure");
  const img = document.createElement("img");
  img.alt = w;
  if (p >= 0) img.src = "/imagem/" + p;
  const caption = document.createElement("figcaption");
  caption.textContent = w;
  caption.setAttribute("aria-hidden", "true");
  fig.append(img, caption);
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
  status(message.chamada ? "Em chamada com outro computador: as imagens daqui esperam"
                         : message.descanso ? "Ligado · o varrimento descansa" : "Ligado");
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
      answer.textContent = "Resposta: " + (message.sim ? "Sim" : "Não");
      $("enviadas").append(answer);
      status("Respondeu " + (message.sim ? "Sim" : "Não"));
      break;
    }
    case "erro":
      if (message.porque === "sem emparelhamento") { showPairing(); return; }
      status(message.porque === "em chamada" ? "Em chamada com outro computador: as imagens daqui esperam"
             : message.porque === "cheio" ? "Já há oito telemóveis ligados" : "Não foi possível: " + message.porque);
      break;
  }
}

function connect() {
  socket = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") + location.host + "/ligacao");
  socket.onmessage = receive;
  socket.onclose = () => {
    socket = null;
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
    const word = document.createElement("span");
    word.textContent = picture.w;
    button.append(img, word);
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

function showPairing() {
  $("conversa").hidden = true;
  $("parear").hidden = false;
  status("Este telemóvel ainda não está emparelhado");
  $("codigo").focus();
}

async function start() {
  let answer;
  try { answer = await fetch("/biblioteca", { credentials: "same-origin" }); } catch (e) {
    status("Sem ligação ao Brindoma: a tentar de novo…");
    setTimeout(start, 3000);
    return;
  }
  if (answer.status === 401) { showPairing(); return; }
  if (!answer.ok) { status("O Brindoma não respondeu"); setTimeout(start, 3000); return; }
  showLibrary(await answer.json());
  $("parear").hidden = true;
  $("conversa").hidden = false;
  connect();
}

$("form-parear").addEventListener("submit", async (event) => {
  event.preventDefault();
  const body = new URLSearchParams({ codigo: $("codigo").value.trim(), nome: $("nome").value.trim() });
  const answer = await fetch("/parear", { method: "POST", body, credentials: "same-origin" });
  const errors = { 403: "Código errado", 429: "Demasiadas tentativas: espere cinco minutos", 409: "Já há telemóveis demais emparelhados" };
  if (answer.ok) { $("parear-erro").textContent = ""; start(); return; }
  $("parear-erro").textContent = errors[answer.status] || "Não foi possível emparelhar";
});
$("nova-linha").addEventListener("click", () => send({ t: "linha" }));
$("apagar").addEventListener("click", () => send({ t: "apagar" }));
$("pergunta").addEventListener("click", () => setAsking(!asking));

start();
