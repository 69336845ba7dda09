# SPDX-License-Identifier: BSD-3-Clause
"""Drives the plane's web page in a real headless Chromium, and vorlix-batch
beside it, for the browser tests and the page's benchmark.

The page is served from a local web server as any host would serve it. The
browser is Debian's chromium through its chromedriver (Debian's
python3-selenium, which runs under /usr/bin/python3).
"""

import base64
import functools
import math
import http.server
import os
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib

# The exit status ctest reads as "skipped".
SKIP_STATUS = 77

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# The frozen clock of every reproducible run, in vorlix-batch's --clock form.
FROZEN_CLOCK = "2004-03-07 09:05:04.032"


class Unavailable(Exception):
    """What the page needs is missing here; the message says what."""


def require_browser(web_dir):
    """Raises Unavailable unless the page is built and a browser can drive it."""
    for name in ("vorlix.html", "vorlix.js", "vorlix.wasm"):
        if not os.path.isfile(os.path.join(web_dir, name)):
            raise Unavailable(f"{web_dir}/{name} is missing: scripts/web builds the page "
                              "(with emscripten, which scripts/install-deps installs)")
    for path in (CHROMIUM, CHROMEDRIVER):
        if not os.access(path, os.X_OK):
            raise Unavailable(f"{path} is missing: scripts/install-deps installs "
                              "chromium and chromium-driver")
    try:
        import selenium  # noqa: F401
    except ImportError as error:
        raise Unavailable(f"python3-selenium is missing ({error}): scripts/install-deps "
                          "installs it") from error


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class PageServer:
    """Serves the folder on 127.0.0.1, on a port of its own, until closed."""

    def __init__(self, folder):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.root = f"http://127.0.0.1:{self.server.server_address[1]}/"
        # The plane's page; the survey's and the start page stand beside it.
        self.url = self.root + "vorlix.html"

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class Browser:
    """A headless Chromium with a fresh profile, and the page opened in it."""

    def __init__(self, width=1024, height=768):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="vorlix-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        # The machine may have no network: nothing is fetched beside the page.
        for argument in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-sync", "--disable-extensions", "--force-device-scale-factor=1",
                         "--disable-dev-shm-usage", f"--window-size={width},{height}",
                         f"--user-data-dir={self.profile}"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            # Chromium refuses to run as root inside its sandbox.
            options.add_argument("--no-sandbox")
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.downloads = None

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url, plane=None, clock=FROZEN_CLOCK):
        """Opens the page and waits until its module is ready."""
        from urllib.parse import urlencode

        query = {}
        if clock:
            query["clock"] = clock
        if plane:
            query["plane"] = f"{plane[0]}x{plane[1]}"
        self.driver.get(url + ("?" + urlencode(query) if query else ""))
        self.wait_for("return window.vorlixPage && window.vorlixPage.ready")

    def run(self, script, *arguments):
        return self.driver.execute_script(script, *arguments)

    def wait_for(self, script, timeout=10.0):
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(script)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"timed out waiting for: {script}")
            time.sleep(0.02)

    def set_download_folder(self, folder):
        self.downloads = folder
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": folder})

    def wait_for_download(self, name, timeout=10.0):
        """The bytes of the downloaded file of that name, once complete."""
        path = os.path.join(self.downloads, name)
        deadline = time.monotonic() + timeout
        while not os.path.exists(path) or any(
                entry.endswith(".crdownload") for entry in os.listdir(self.downloads)):
            if time.monotonic() > deadline:
                raise AssertionError(f"no download {name}; folder holds "
                                     f"{os.listdir(self.downloads)}")
            time.sleep(0.02)
        with open(path, "rb") as file:
            return file.read()

    # The plane.

    def canvas_origin(self):
        """The canvas's top-left corner in the viewport's CSS pixels."""
        rect = self.run("const r = document.getElementById('plane').getBoundingClientRect();"
                        "return [r.left, r.top];")
        return rect[0], rect[1]

    def click_plane(self, clicks):
        """Real mouse clicks: (button, x, y) with button "left", "right" or
        "shift" (a left click with Shift held), x and y the plane's pixel.
        Returns (button, x, y) with the pixel the page got, as a click at the
        viewport's whole pixels gives it."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.mouse_button import MouseButton
        from selenium.webdriver.common.keys import Keys

        left, top = self.canvas_origin()
        builder = ActionBuilder(self.driver)
        keys, pointer = builder.key_action, builder.pointer_action
        placed = []
        # The two input sources move in step: one action of each per tick.
        for button, x, y in clicks:
            viewport_x = math.ceil(left) + x
            viewport_y = math.ceil(top) + y
            mouse = MouseButton.RIGHT if button == "right" else MouseButton.LEFT
            if button == "shift":
                keys.key_down(Keys.SHIFT)
            else:
                keys.pause(0)
            pointer.move_to_location(viewport_x, viewport_y)
            keys.pause(0)
            pointer.pointer_down(mouse)
            keys.pause(0)
            pointer.pointer_up(mouse)
            if button == "shift":
                keys.key_up(Keys.SHIFT)
                pointer.pause(0)
            placed.append((button, math.floor(viewport_x - left), math.floor(viewport_y - top)))
        builder.perform()
        return placed

    def press_keys(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains

        ActionChains(self.driver).send_keys(keys).perform()

    def press_keys_with_shift(self, keys):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        ActionChains(self.driver).key_down(Keys.SHIFT).send_keys(keys).key_up(Keys.SHIFT).perform()

    def press_button(self, button_id):
        self.driver.find_element("id", button_id).click()

    def load_file(self, path):
        """Picks the file in the Load button's file picker."""
        self.driver.find_element("id", "file-picker").send_keys(os.path.abspath(path))

    def press_on_curve(self, x, y):
        """Holds the left button down at picture pixel (x, y) of the curve."""
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.mouse_button import MouseButton

        rect = self.run("const r = document.getElementById('curve-plot').getBoundingClientRect();"
                        "return [r.left, r.top];")
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(math.ceil(rect[0]) + x, math.ceil(rect[1]) + y)
        builder.pointer_action.pointer_down(MouseButton.LEFT)
        builder.perform()

    def release_on_curve(self):
        from selenium.webdriver.common.actions.action_builder import ActionBuilder
        from selenium.webdriver.common.actions.mouse_button import MouseButton

        builder = ActionBuilder(self.driver)
        builder.pointer_action.pointer_up(MouseButton.LEFT)
        builder.perform()

    def canvas_pixels(self, canvas_id="plane"):
        """(width, height, RGBA bytes) read back from the canvas."""
        width, height, data = self.run("""
            const canvas = document.getElementById(arguments[0]);
            if (canvas.width === 0 || canvas.height === 0) return [canvas.width, canvas.height, ''];
            const bytes = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let i = 0; i < bytes.length; i += 0x8000) {
              text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
            }
            return [canvas.width, canvas.height, btoa(text)];""", canvas_id)
        return width, height, base64.b64decode(data)

    def log_text(self):
        return self.run("return window.vorlixPage.logText();")

    def log_pane_text(self):
        return self.run("return document.getElementById('log').textContent;")

    def message(self):
        """The open message box's text, or None."""
        return self.run("const box = document.getElementById('message');"
                        "return box.open ? document.getElementById('message-text').textContent"
                        " : null;")

    def close_message(self):
        """Presses OK, and waits for the next box when more are waiting."""
        shown = self.run("return window.vorlixPage.messagesShown;")
        self.driver.find_element("css selector", "#message button").click()
        self.wait_for("const page = window.vorlixPage;"
                      f"return page.messagesShown > {shown} || (page.messagesWaiting() === 0 &&"
                      " !document.getElementById('message').open);")

    def messages(self):
        """The texts of every message box now waiting, each closed with OK."""
        texts = []
        while (text := self.message()) is not None:
            texts.append(text)
            self.close_message()
        return texts


# vorlix-batch beside the page.

def run_batch(batch, folder, size, commands, clock=FROZEN_CLOCK):
    """Runs vorlix-batch in `folder` (its data/ made); returns its log and
    its message boxes, the texts of standard output and standard error."""
    os.makedirs(os.path.join(folder, "data"), exist_ok=True)
    arguments = [batch, "--size", f"{size[0]}x{size[1]}"]
    if clock:
        arguments += ["--clock", clock]
    result = subprocess.run(arguments + [str(part) for part in commands], cwd=folder,
                            capture_output=True, check=False)
    if result.returncode != 0:
        raise AssertionError(f"vorlix-batch failed ({result.returncode}): "
                             f"{result.stderr.decode(errors='replace')}")
    return result.stdout.decode("latin-1"), result.stderr.decode("latin-1")


def png_rgba(path):
    """(width, height, RGBA bytes) of an 8-bit RGB or RGBA PNG file that is
    not interlaced, as vorlix-batch writes its pictures."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is no PNG file")
    position = 8
    compressed = b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA without interlace")
        elif kind == b"IDAT":
            compressed += body
        position += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(compressed)
    stride = width * channels
    rows = []
    previous = bytearray(stride)
    for row in range(height):
        start = row * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upper_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                estimate = left + up - upper_left
                distances = (abs(estimate - left), abs(estimate - up), abs(estimate - upper_left))
                best = (left, up, upper_left)[distances.index(min(distances))]
                line[i] = (line[i] + best) & 255
        rows.append(bytes(line))
        previous = line
    pixels = b"".join(rows)
    if channels == 4:
        return width, height, pixels
    rgba = bytearray(width * height * 4)
    rgba[0::4] = pixels[0::3]
    rgba[1::4] = pixels[1::3]
    rgba[2::4] = pixels[2::3]
    rgba[3::4] = b"\xff" * (width * height)
    return width, height, bytes(rgba)


def first_difference(expected, actual, width):
    """Where two RGBA pictures of that width first differ, as text."""
    for i in range(min(len(expected), len(actual))):
        if expected[i] != actual[i]:
            pixel = i // 4
            return (f"pixel ({pixel % width}, {pixel // width}): vorlix-batch "
                    f"{tuple(expected[pixel * 4:pixel * 4 + 4])}, page "
                    f"{tuple(actual[pixel * 4:pixel * 4 + 4])}")
    return f"lengths {len(expected)} and {len(actual)}"


def run_browser_tests(doc, settings, page_files):
    """The main of a browser test: reads --web-dir, --batch and --samples into
    `settings`, reports the tests skipped (77) where the page, one of its
    `page_files` or the browser is missing, and runs the unit tests with the
    other arguments."""
    import argparse
    import sys
    import unittest

    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("--web-dir", required=True)
    parser.add_argument("--batch", required=True)
    parser.add_argument("--samples", required=True)
    parsed, rest = parser.parse_known_args()
    for name in ("web_dir", "batch", "samples"):
        setattr(settings, name, os.path.abspath(getattr(parsed, name)))
    try:
        require_browser(settings.web_dir)
        for name in page_files:
            if not os.path.isfile(os.path.join(settings.web_dir, name)):
                raise Unavailable(f"{settings.web_dir}/{name} is missing: scripts/web builds the page")
    except Unavailable as reason:
        print(f"SKIPPED: {reason}")
        return SKIP_STATUS
    program = unittest.main(module="__main__", argv=[sys.argv[0]] + rest, exit=False, verbosity=2)
    return 0 if program.result.wasSuccessful() else 1
