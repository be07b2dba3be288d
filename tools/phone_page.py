#!/usr/bin/python3
"""A phone's browser against the real program: Debian's Chromium, headless,
driven by chromium-driver through Selenium, at a phone's size (390x844).

Refuses a wrong token, pairs with the carer's code typed as shown (with
its space) while the carer has "Telemóvel" open, sees the user's picture
(chosen by a real right click on the program's screen) appear within a
second, sends a picture that must show in the program's receive area pixel
for pixel, asks a yes/no question that the switch answers, keeps the
message in sight while a category far down is open, and is told plainly
when the carer removes it, with the program still running.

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


def carer_opens_phone():
    """The carer's menu (a double click with the left button), its entry "Telemóvel"."""
    subprocess.run(["xdotool", "mousemove", "900", "700", "click", "--repeat", "2", "--delay", "80", "1"],
                   env=env, check=True)
    time.sleep(0.6)
    subprocess.run(["xdotool", "key", "Down", "Down", "Down", "Down", "Return"], env=env, check=True)
    limit = time.time() + 5
    while time.time() < limit:
        if "código de emparelhamento aberto" in open(log, errors="replace").read():
            return
        time.sleep(0.05)
    raise SystemExit("FAIL: Telemóvel did not open")


def carer_clicks(x, y):
    """A left click at a place of the screen (Telemóvel is centred on it)."""
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=env, check=True)


# "Telemóvel" (560 x 500) centred on a 1280 x 1024 screen, without a window manager.
DIALOG_X, DIALOG_Y = (1280 - 560) // 2, (1024 - 500) // 2


def wait_for(condition, seconds, what):
    limit = time.monotonic() + seconds
    while time.monotonic() < limit:
        value = condition()
        if value:
            return value
        time.sleep(0.01)
    # What the program said of the phones, to see why.
    for line in open(log, errors="replace").read().splitlines():
        if "telem" in line:
            print("  trace:", line)
    raise SystemExit(f"FAIL: {what() if callable(what) else what}")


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

    carer_opens_phone()
    subprocess.run(["import", "-window", "root", os.path.join(out, "program-telemovel.png")], env=env, check=True)
    # Typed as the carer's screen shows it: in two groups of three.
    driver.find_element(By.ID, "codigo").send_keys(code[:3] + " " + code[3:])
    driver.find_element(By.ID, "nome").send_keys("Mãe")
    driver.find_element(By.CSS_SELECTOR, "#form-parear button").click()
    wait_for(lambda: driver.find_element(By.ID, "conversa").is_displayed(), 5,
             lambda: "pairing failed: " + driver.find_element(By.ID, "parear-erro").text)
    wait_for(lambda: driver.find_element(By.ID, "estado").text.startswith("Ligado"), 5, "the socket did not connect")
    print("paired with the code typed with a space")
    carer_clicks(DIALOG_X + 492, DIALOG_Y + 478)  # "Fechar"
    time.sleep(0.5)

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
            if b.get_attribute("data-palavra") == word:
                return b
        return None
    # "ajuda" is in "Necessidades"; the page opens on the first category.
    for b in driver.find_elements(By.CSS_SELECTOR, "#categorias button"):
        if b.text == "Necessidades":
            b.click()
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

    # A yes/no question: the switch answers it. It opens half a second
    # after the tap; a press during its first second answers nothing, then
    # the frame is on "Não" for a second, then on "Sim".
    driver.find_element(By.ID, "pergunta").click()
    button("dor").click()
    time.sleep(0.8)
    right_click()  # too early: nothing
    time.sleep(2.1)
    right_click()
    answer = wait_for(lambda: driver.find_elements(By.CSS_SELECTOR, "#enviadas .resposta"), 5, "no answer on the page")
    print("the answer on the page:", answer[0].text)
    if answer[0].text != "Resposta: Sim":
        raise SystemExit("FAIL: wrong answer")
    shot("phone-answer.png")

    # A category far down the library, scrolled to its end: the message
    # stays in sight at the top of the phone's screen.
    categories = driver.find_elements(By.CSS_SELECTOR, "#categorias button")
    driver.execute_script("arguments[0].scrollIntoView({inline: 'end'}); arguments[0].click();", categories[-1])
    time.sleep(0.5)
    driver.execute_script("window.scrollTo(0, document.body.scrollHeight);")
    time.sleep(0.5)
    top = driver.execute_script("return document.querySelector('#mensagem img').getBoundingClientRect().top")
    rows = driver.execute_script("""
        const tops = new Set([...document.querySelectorAll('#categorias button')].map(b => b.offsetTop));
        return tops.size;""")
    print(f"scrolled to the end of {categories[-1].text}: the message's first picture at y={top:.0f}, "
          f"the categories in {rows} row(s)")
    if not (0 <= top < 844) or rows > 2:
        raise SystemExit("FAIL: the message went out of sight, or the categories take too many rows")
    shot("phone-far-category.png")

    # The carer removes the connected phone: the page is told so plainly,
    # and the program goes on.
    carer_opens_phone()
    carer_clicks(DIALOG_X + 16 + 128, DIALOG_Y + 300 + 14)  # "Remover «Mãe» · ligado"
    time.sleep(0.8)
    subprocess.run(["xdotool", "key", "Return"], env=env, check=True)  # "Sim" in the question
    told = wait_for(lambda: "removido" in driver.find_element(By.ID, "parear-erro").text, 5,
                    "the removed phone was not told")
    print("the removed phone reads:", driver.find_element(By.ID, "parear-erro").text)
    shot("phone-removed.png")
    carer_clicks(DIALOG_X + 492, DIALOG_Y + 478)  # "Fechar"
    time.sleep(0.5)
    if "telemóveis: removido" not in open(log, errors="replace").read():
        raise SystemExit("FAIL: the program did not remove the phone")
    print("PASS")
finally:
    driver.quit()
