#!/usr/bin/python3
"""A phone's browser against the real program: Debian's Chromium, headless,
driven by chromium-driver through Selenium, at a phone's size (390x844).

Refuses a wrong token, pairs with the carer's code, sees the user's picture
(chosen by a real right click on the program's screen) appear within a
second, sends a picture that must show in the program's receive area pixel
for pixel, and asks a yes/no question that the switch answers.

  phone_page.py URL CODE DISPLAY TRACE-LOG LIBRARY-DIR OUT-DIR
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

url, code, display, log, library, out = sys.argv[1:7]
env = dict(os.environ, DISPLAY=display)


def right_click():
    subprocess.run(["xdotool", "mousemove", "900", "300", "click", "3"], env=env, check=True)


def press_on(name, seconds=40):
    """Presses the switch once the program's trace shows the frame arriving on `name`."""
    pattern = re.compile(r"passo \([a-zç]*\): " + re.escape(name) + r"$", re.M)
    seen = len(pattern.findall(open(log, errors="replace").read()))
    limit = time.time() + seconds
    while time.time() < limit:
        if len(pattern.findall(open(log, errors="replace").read())) > seen:
            right_click()
            return time.monotonic()
        time.sleep(0.02)
    raise SystemExit(f"FAIL: the frame never reached {name}")


def wait_for(condition, seconds, what):
    limit = time.monotonic() + seconds
    while time.monotonic() < limit:
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    raise SystemExit(f"FAIL: {what}")


def shot(name):
    path = os.path.join(out, name)
    driver.save_screenshot(path)
    print("screenshot:", path)


options = webdriver.ChromeOptions()
for flag in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--window-size=390,844", f"--user-data-dir={tempfile.mkdtemp()}"]:
    options.add_argument(flag)
options.binary_location = "/usr/bin/chromium"
driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
# The page as a phone shows it: a 390 x 844 viewport, touch and all.
driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                       {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
try:
    # A wrong token gets nothing: the page asks to pair, the socket is refused.
    driver.get(url)
    driver.add_cookie({"name": "brindoma", "value": "0" * 64, "path": "/"})
    driver.refresh()
    wait_for(lambda: driver.find_element(By.ID, "parear").is_displayed(), 5, "a wrong token was not refused")
    refused = driver.execute_async_script("""
        const done = arguments[0];
        const ws = new WebSocket("ws://" + location.host + "/ligacao");
        let first = "";
        ws.onmessage = (e) => { first = e.data; };
        ws.onclose = () => done("closed " + first);
        setTimeout(() => done("still open"), 3000);""")
    if not refused.startswith("closed") or "sem emparelhamento" not in refused:
        raise SystemExit("FAIL: the socket took a wrong token: " + refused)
    print("a wrong token is refused:", refused)
    shot("phone-pair.png")

    driver.find_element(By.ID, "codigo").send_keys(code)
    driver.find_element(By.ID, "nome").send_keys("Mãe")
    driver.find_element(By.CSS_SELECTOR, "#form-parear button").click()
    wait_for(lambda: driver.find_element(By.ID, "conversa").is_displayed(), 5, "pairing failed")
    wait_for(lambda: driver.find_element(By.ID, "estado").text.startswith("Ligado"), 5, "the socket did not connect")
    print("paired")

    # The user's picture, by a real right click, on the page within a second.
    press_on("Símbolos")
    press_on("Necessidades")
    clicked = press_on("sim")
    img = wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, "#mensagem img"), 2, "the picture never reached the page")
    shown_ms = (time.monotonic() - clicked) * 1000
    print(f"the user's picture on the page {shown_ms:.0f} ms after the right click (alt={img[0].get_attribute('alt')})")
    if shown_ms > 1000 or img[0].get_attribute("alt") != "sim":
        raise SystemExit("FAIL: the picture came late or wrong")
    wait_for(lambda: driver.execute_script("return document.querySelector('#mensagem img').complete"), 3, "no picture bytes")
    shot("phone-message.png")

    # A picture tapped on the page, in the receive area as the library has it.
    def button(word):
        for b in driver.find_elements(By.CSS_SELECTOR, "#imagens button"):
            if b.text == word:
                return b
        return None
    wait_for(lambda: button("ajuda"), 5, "no picture button 'ajuda'").click()
    time.sleep(0.6)
    screen = os.path.join(out, "program-received.png")
    subprocess.run(["import", "-window", "root", screen], env=env, check=True)
    cell = os.path.join(out, "received-cell.png")
    subprocess.run(["convert", screen, "-crop", "64x64+313+521", "+repage", cell], check=True)
    reference = os.path.join(out, "library-ajuda.png")
    subprocess.run(["convert", os.path.join(library, "1 Necessidades", "03 ajuda.bmp"), reference], check=True)
    diff = subprocess.run(["compare", "-metric", "AE", cell, reference, "null:"], capture_output=True, text=True)
    print("pixels differing from the library's picture:", diff.stderr.strip())
    if diff.stderr.strip() != "0":
        raise SystemExit("FAIL: the receive area does not show the library's picture")

    # A yes/no question: the switch answers it ("Sim" during its first second).
    driver.find_element(By.ID, "pergunta").click()
    button("dor").click()
    time.sleep(0.3)
    right_click()
    answer = wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, "#enviadas .resposta"), 5, "no answer on the page")
    print("the answer on the page:", answer[0].text)
    if answer[0].text != "Resposta: Sim":
        raise SystemExit("FAIL: wrong answer")
    shot("phone-answer.png")
    print("PASS")
finally:
    driver.quit()
