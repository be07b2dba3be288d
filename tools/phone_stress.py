#!/usr/bin/python3
"""Strangers on the home network against the real program while the family's
phones go on using its page. Run from the phones' network namespace:

  phone_stress.py HOST CODE DISPLAY TRACE-LOG PHONE-ADDRESS... -- STRANGER-ADDRESS...

1. The carer opens "Telemóvel" twice (a code pairs one phone per opening);
   two phones pair and open their sockets.
2. For 30 s, 1,040 idle connections from the strangers' addresses, opened
   again as soon as the program drops them, and 50 requests whose bodies
   come a byte a second. Meanwhile: the category list opens, a picture the
   user chooses reaches a paired phone within 100 ms, and every scan step
   is 1000 ms apart within 5%.
3. A phone fetches the 30 photos (4096 x 3072 PNG) of the category "Fotos",
   six at a time as a browser does, while the scan goes on: every step
   within 5% of its pace.
4. The carer removes both connected phones: each is told "removido", and
   the program goes on.
"""
import base64
import http.client
import json
import os
import re
import resource
import selectors
import socket
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

args = sys.argv[1:]
host, code, display, log = args[:4]
split = args.index("--")
phones_from, strangers = args[4:split], args[split + 1:]
port = 31280
env = dict(os.environ, DISPLAY=display)
origin = f"http://{host}:{port}"
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))


def trace():
    return open(log, errors="replace").read()


stop = threading.Event()
sockets = []


def fail(what):
    stop.set()
    for line in [l for l in trace().splitlines() if "recusada de" not in l][-25:]:
        print("  trace:", line)
    for i, s in enumerate(sockets):
        print(f"  phone {i}: {len(s.messages)} messages, closed={s.closed}, last={s.messages[-1:] }")
    raise SystemExit("FAIL: " + what)


def xdotool(*words):
    subprocess.run(["xdotool", *words], env=env, check=True)


DIALOG_X, DIALOG_Y = (1280 - 560) // 2, (1024 - 500) // 2


def carer_opens_phone():
    before = trace().count("código de emparelhamento aberto")
    xdotool("mousemove", "900", "700", "click", "--repeat", "2", "--delay", "80", "1")
    time.sleep(0.6)
    xdotool("key", "Down", "Down", "Down", "Down", "Return")
    limit = time.time() + 5
    while time.time() < limit and trace().count("código de emparelhamento aberto") == before:
        time.sleep(0.05)
    if trace().count("código de emparelhamento aberto") == before:
        fail("Telemóvel did not open")


def carer_closes_phone():
    xdotool("mousemove", str(DIALOG_X + 492), str(DIALOG_Y + 478), "click", "1")
    time.sleep(0.5)


def request(source, method, path, body=None, cookie=None):
    connection = http.client.HTTPConnection(host, port, timeout=15, source_address=(source, 0))
    headers = {"Host": f"{host}:{port}"}
    if method == "POST":
        headers.update({"Origin": origin, "Content-Type": "application/x-www-form-urlencoded"})
    if cookie:
        headers["Cookie"] = cookie
    connection.request(method, path, body=body, headers=headers)
    answer = connection.getresponse()
    data = answer.read()
    connection.close()
    return answer.status, answer.getheader("Set-Cookie") or "", data


class Socket:
    """The page's socket, as a browser opens it: text frames only."""

    def __init__(self, source, cookie):
        self.sock = socket.create_connection((host, port), timeout=10, source_address=(source, 0))
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /ligacao HTTP/1.1\r\nHost: {host}:{port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n"
                           f"Origin: {origin}\r\nCookie: {cookie}\r\n\r\n").encode())
        data = b""
        while b"\r\n\r\n" not in data:
            data += self.sock.recv(4096)
        head, self.buffer = data.split(b"\r\n\r\n", 1)
        if b" 101 " not in head.split(b"\r\n")[0]:
            fail("the socket was not opened: " + head.split(b"\r\n")[0].decode())
        self.messages = []
        self.closed = False
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        self.sock.settimeout(None)
        while True:
            while len(self.buffer) >= 2:
                opcode, length, at = self.buffer[0] & 0x0F, self.buffer[1] & 0x7F, 2
                if length == 126:
                    length, at = int.from_bytes(self.buffer[2:4], "big"), 4
                elif length == 127:
                    length, at = int.from_bytes(self.buffer[2:10], "big"), 10
                if len(self.buffer) < at + length:
                    break
                payload, self.buffer = self.buffer[at:at + length], self.buffer[at + length:]
                if opcode == 1:
                    self.messages.append((time.monotonic(), json.loads(payload)))
                elif opcode == 8:
                    self.closed = True
                    return
            try:
                chunk = self.sock.recv(65536)
            except OSError:
                chunk = b""
            if not chunk:
                self.closed = True
                return
            self.buffer += chunk


def pair(source, name):
    carer_opens_phone()
    status, cookie, _ = request(source, "POST", "/parear", f"codigo={code[:3]}+{code[3:]}&nome={name}")
    carer_closes_phone()
    if status != 200:
        fail(f"{name} did not pair ({status})")
    return cookie.split(";")[0]


def press_on(name, seconds=40):
    pattern = re.compile(r"passo \([a-zç ]*\): " + re.escape(name) + r"$", re.M)
    seen = len(pattern.findall(trace()))
    limit = time.time() + seconds
    while time.time() < limit:
        if len(pattern.findall(trace())) > seen:
            pressed = time.monotonic()  # before the click: it may land before xdotool returns
            xdotool("mousemove", "900", "300", "click", "3")
            return pressed
        time.sleep(0.01)
    fail(f"the frame never reached {name}")


STEP = re.compile(r"brindoma\.trace: (\d+\.\d+) passo \((\w[\w ]*)\): ")


def steps_between(start, end):
    """The intervals between regular steps (one step after another, no
    press or window between them) that fell within [start, end]."""
    intervals, last = [], None
    for line in trace().splitlines():
        m = STEP.search(line)
        if not m:
            if "brindoma.trace" in line and ("escolha" in line or "de volta" in line):
                last = None
            continue
        at, why = float(m.group(1)), m.group(2)
        if why != "passo":
            last = None
            continue
        if last is not None and start <= last and at <= end:
            intervals.append((at - last) * 1000)
        last = at
    return intervals


def check_pace(what, start, end):
    intervals = steps_between(start, end)
    if len(intervals) < 5:
        fail(f"{what}: too few steps to judge ({len(intervals)})")
    worst = max(abs(i - 1000) for i in intervals)
    print(f"{what}: {len(intervals)} steps, {min(intervals):.1f} to {max(intervals):.1f} ms "
          f"(median {statistics.median(intervals):.1f}), worst {worst / 10:.2f}% off the pace")
    if worst > 50:
        fail(f"{what}: a step {worst:.0f} ms off its pace")


# 1. Two phones pair and connect.
mae = pair(phones_from[0], "Mãe")
pai = pair(phones_from[1], "Pai")
sockets += [Socket(phones_from[0], mae), Socket(phones_from[1], pai)]
time.sleep(0.5)
print("two phones paired and connected")

# 2. The flood, and the family meanwhile.
held = {"idle": 0, "slow": 0, "refused": 0}


def idle_connections():
    selector = selectors.DefaultSelector()
    open_now = []
    while not stop.is_set():
        while len(open_now) < 1040 and not stop.is_set():
            source = strangers[len(open_now) % len(strangers)]
            s = socket.socket()
            s.setblocking(False)
            s.bind((source, 0))
            s.connect_ex((host, port))
            open_now.append(s)
            held["idle"] += 1
        time.sleep(0.2)
        # Those the program dropped are opened again.
        alive = []
        for s in open_now:
            try:
                if s.recv(1, socket.MSG_PEEK | socket.MSG_DONTWAIT) == b"":
                    held["refused"] += 1
                    s.close()
                    continue
            except BlockingIOError:
                pass
            except OSError:
                held["refused"] += 1
                s.close()
                continue
            alive.append(s)
        open_now = alive
    for s in open_now:
        s.close()


def slow_bodies():
    slow = []
    for i in range(50):
        s = socket.socket()
        s.bind((strangers[i % len(strangers)], 0))
        s.settimeout(2)
        try:
            s.connect((host, port))
            s.sendall((f"POST /parear HTTP/1.1\r\nHost: {host}:{port}\r\nOrigin: {origin}\r\n"
                       "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 4000\r\n\r\n").encode())
            slow.append(s)
            held["slow"] += 1
        except OSError:
            s.close()
    while not stop.is_set() and slow:
        for s in list(slow):
            try:
                s.sendall(b"a")
            except OSError:
                slow.remove(s)
        time.sleep(1)
    for s in slow:
        s.close()


flood_start = time.monotonic()
workers = [threading.Thread(target=idle_connections, daemon=True), threading.Thread(target=slow_bodies, daemon=True)]
for w in workers:
    w.start()
time.sleep(10)  # the scan alone for ten seconds under the flood
press_on("Símbolos")
press_on("Necessidades")
chosen = press_on("sim")
limit = time.monotonic() + 2
arrived = None
while time.monotonic() < limit and arrived is None:
    for at, message in list(sockets[0].messages):
        if at >= chosen and message.get("t") == "imagem" and message.get("w") == "sim":
            arrived = at
    time.sleep(0.002)
if arrived is None:
    fail("the user's picture never reached the paired phone")
print(f"under the flood: the category list opened; 'sim' reached the phone {(arrived - chosen) * 1000:.0f} ms "
      "after the right click")
if (arrived - chosen) > 0.1:
    fail("the picture took more than 100 ms")
time.sleep(max(0, flood_start + 30 - time.monotonic()))
stop.set()
for w in workers:
    w.join()
flood_end = time.monotonic()
print(f"flood: {held['idle']} idle connections opened ({held['refused']} dropped by the program and opened again), "
      f"{held['slow']} slow bodies")
check_pace("the scan under the flood (before the presses)", flood_start, chosen - 6)
open_fds = trace().count("ligação recusada")
print("refusals traced (one line per hundred):", open_fds)

# 3. Thirty large photos to a phone while the scan goes on.
time.sleep(4)  # back to steady steps after the presses
status, _, body = request(phones_from[0], "GET", "/biblioteca", cookie=mae)
photos = next(c for c in json.loads(body)["categorias"] if c["nome"] == "Fotos")["imagens"]
fetch_start = time.monotonic()


def fetch(picture):
    started = time.monotonic()
    status, _, data = request(phones_from[0], "GET", f"/imagem/{int(picture['p'])}", cookie=mae)
    return status, len(data), time.monotonic() - started


with ThreadPoolExecutor(6) as pool:
    fetched = list(pool.map(fetch, photos))
fetch_end = time.monotonic()
if any(status != 200 for status, _, _ in fetched):
    fail("a photo was not served: " + str([status for status, _, _ in fetched]))
print(f"30 photos of 4096x3072 served in {fetch_end - fetch_start:.1f} s "
      f"(each {min(t for _, _, t in fetched):.2f} to {max(t for _, _, t in fetched):.2f} s, "
      f"{sum(n for _, n, _ in fetched) // 1024} KB)")
time.sleep(max(0, 6 - (fetch_end - fetch_start)))
check_pace("the scan while the photos were made", fetch_start, max(fetch_end, fetch_start + 6))

# 4. The carer removes both connected phones.
carer_opens_phone()
for name in ("Mãe", "Pai"):
    xdotool("mousemove", str(DIALOG_X + 16 + 128), str(DIALOG_Y + 300 + 14), "click", "1")
    time.sleep(0.8)
    xdotool("key", "Return")
    time.sleep(0.8)
carer_closes_phone()
time.sleep(1)
for name, s in zip(("Mãe", "Pai"), sockets):
    told = [m for _, m in s.messages if m.get("porque") == "removido"]
    if not told or not s.closed:
        fail(f"{name} was not told of its removal, or its socket stayed open")
if trace().count("telemóveis: removido") != 2:
    fail("the program did not remove both phones")
print("both connected phones removed: each told 'removido', its socket closed")
print("PASS")
