#!/usr/bin/python3
"""From a press on the real program to the picture in a phone's page.

A headless Chromium shows the paired page; a MutationObserver notes the
moment each picture joins the "Mensagem" region. The script presses (a real
right click) whenever the program's trace shows the frame arriving on a
picture, 200 times, and takes each press's time just before the click.
Then the program's own CPU time with the phone connected and without.

  phone_latency.py URL CODE DISPLAY TRACE-LOG PROGRAM-PID [presses]
"""
import os
import re
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

url, code, display, log, pid = sys.argv[1:6]
presses = int(sys.argv[6]) if len(sys.argv) > 6 else 200
env = dict(os.environ, DISPLAY=display)
FIXED = {"Voltar", "Nova linha", "Apagar", "Falar", "Mais"}
step = re.compile(r"passo \(passo\): (.*)$")


def click():
    subprocess.run(["xdotool", "mousemove", "900", "300", "click", "3"], env=env, check=True)


def lines_after(offset):
    with open(log, errors="replace") as f:
        f.seek(offset)
        text = f.read()
        return text, f.tell()


def press_on(name, seconds=40):
    _, offset = lines_after(0)
    limit = time.time() + seconds
    while time.time() < limit:
        text, offset = lines_after(offset)
        for line in text.splitlines():
            m = step.search(line)
            if m and m.group(1) == name:
                click()
                return
        time.sleep(0.01)
    raise SystemExit(f"FAIL: the frame never reached {name}")


def cpu_seconds():
    fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_share(seconds):
    start_cpu, start = cpu_seconds(), time.monotonic()
    time.sleep(seconds)
    return (cpu_seconds() - start_cpu) / (time.monotonic() - start) * 100


options = webdriver.ChromeOptions()
for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-size=390,844", f"--user-data-dir={tempfile.mkdtemp()}"]:
    options.add_argument(flag)
options.binary_location = "/usr/bin/chromium"
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
try:
    driver.get(url)
    driver.find_element(By.ID, "codigo").send_keys(code)
    driver.find_element(By.CSS_SELECTOR, "#form-parear button").click()
    limit = time.time() + 10
    while not driver.find_element(By.ID, "estado").text.startswith("Ligado"):
        if time.time() > limit:
            raise SystemExit("FAIL: the page did not connect")
        time.sleep(0.05)
    driver.execute_script("""
        window.__shown = [];
        new MutationObserver((changes) => {
          for (const c of changes) for (const n of c.addedNodes)
            if (n.nodeName === "FIGURE") window.__shown.push(Date.now());
        }).observe(document.getElementById("mensagem"), { childList: true, subtree: true });""")
    press_on("Símbolos")
    press_on("Comida")
    latencies = []
    _, offset = lines_after(0)
    while len(latencies) < presses:
        text, offset = lines_after(offset)
        names = [m.group(1) for m in map(step.search, text.splitlines()) if m]
        if not names or names[-1] in FIXED:
            time.sleep(0.005)
            continue
        before = driver.execute_script("return window.__shown.length")
        pressed = time.time() * 1000
        click()
        deadline = time.time() + 2
        while driver.execute_script("return window.__shown.length") == before:
            if time.time() > deadline:
                raise SystemExit("FAIL: a picture never reached the page")
            time.sleep(0.002)
        latencies.append(driver.execute_script("return window.__shown[arguments[0]]", before) - pressed)
        _, offset = lines_after(offset)  # the next press waits for the frame's next move
    latencies.sort()
    p50 = latencies[len(latencies) // 2]
    p99 = latencies[min(len(latencies) - 1, int(len(latencies) * 0.99))]
    print(f"press to picture in the page's DOM, {len(latencies)} pictures: p50 {p50:.0f} ms, p99 {p99:.0f} ms "
          f"(max {latencies[-1]:.0f} ms; target p99 100 ms)")
    connected = cpu_share(30)
finally:
    driver.quit()
time.sleep(2)
alone = cpu_share(30)
print(f"the program's CPU, 30 s each: {connected:.2f}% of a core with one phone connected, {alone:.2f}% with none "
      f"(difference {connected - alone:+.2f}%; target under 0.5%)")
