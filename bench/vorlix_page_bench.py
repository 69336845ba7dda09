#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""The plane's web page in headless Chromium: how soon it is usable, what a
click and each command cost, and how much the browser fetches.

    bench/vorlix_page_bench.py [WEB_DIR]      # default build-web (scripts/web)

A click's time runs from the browser's time stamp of the mouse button's
release to the end of the canvas's repaint, in the page's own thread; "to the
next frame" goes on to the start of the frame that shows it, so it includes
the wait for the display's next refresh (up to 16.7 ms at 60 Hz).
"""

import gzip
import os
import random
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "tests"))
import page_driver  # noqa: E402

HEADER = "[zoret.quillandex.ek.dor.si.eilute.BUTINAI.turi.buti.training.set.faile]"
LOADS = 7

# Keeps, for every release of a mouse button on the plane, the time from the
# event to the start of the next frame.
FRAME_WATCH = """
window.frameTimes = [];
document.getElementById('plane').addEventListener('pointerup', (event) => {
  const start = event.timeStamp;
  requestAnimationFrame(() => window.frameTimes.push(performance.now() - start));
}, true);
performance.clearMeasures('vorlix input');
"""


def training_set(path, count, width, height):
    generator = random.Random(count)
    lines = [HEADER] + [f"{generator.randrange(width - 25)},{generator.randrange(height - 25)}:"
                        f"{1 + generator.randrange(2)}" for _ in range(count)]
    with open(path, "w", newline="\r\n") as file:
        file.write("\n".join(lines))


def input_times(browser):
    return browser.run("return performance.getEntriesByName('vorlix input')"
                       ".map((entry) => entry.duration);")


def figures(times):
    ordered = sorted(times)
    return (f"median {statistics.median(ordered):6.2f} ms  "
            f"90% {ordered[int(len(ordered) * 0.9)]:6.2f} ms  max {ordered[-1]:6.2f} ms")


def measure_loads(browser, url):
    browser.driver.execute_cdp_cmd("Network.enable", {})
    browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
    ready = []
    for _ in range(LOADS):
        browser.open(url, clock=None)
        ready.append(browser.run(
            "return performance.getEntriesByName('vorlix ready')[0].startTime;"))
    browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})
    print(f"page usable (module ready) after opening, {LOADS} loads without cache:")
    print(f"  {figures(ready)}")


def measure_plane(browser, url, folder, width, height, points, clicks):
    path = os.path.join(folder, f"points-{points}.txt")
    training_set(path, points, width, height)
    browser.driver.set_window_size(max(1024, width + 40), height + 500)
    browser.open(url, plane=(width, height), clock=None)
    browser.load_file(path)
    browser.wait_for("return window.vorlixPage.loadsDone === 1")
    print(f"{width} x {height}, {points} training points:")
    browser.run("performance.clearMeasures('vorlix input');")
    for button, name in (("nearest-neighbour", "nearest neighbour"), ("tree", "tree"),
                         ("boosting", "boosting"), ("test-points", "make test points")):
        browser.press_button(button)
        duration = input_times(browser)[-1]
        print(f"  {name + ':':32}{duration:8.2f} ms (command and repaint)")
    browser.run(FRAME_WATCH)
    generator = random.Random(1)
    for _ in range(clicks):
        x, y = generator.randrange(width), generator.randrange(height)
        browser.click_plane([("left" if generator.random() < 0.5 else "right", x, y)])
    browser.wait_for(f"return window.frameTimes.length >= {clicks}")
    repaint = input_times(browser)
    frames = browser.run("return window.frameTimes;")
    print(f"  a click, to the repainted canvas:   {figures(repaint)}   ({len(repaint)} clicks)")
    print(f"  a click, to the next frame:         {figures(frames)}")


def main():
    web_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    try:
        page_driver.require_browser(web_dir)
    except page_driver.Unavailable as reason:
        print(f"vorlix_page_bench: {reason}")
        return 1
    sizes = {name: os.path.getsize(os.path.join(web_dir, name))
             for name in ("vorlix.html", "vorlix.js", "vorlix.wasm")}
    compressed = {name: len(gzip.compress(open(os.path.join(web_dir, name), "rb").read(), 9))
                  for name in sizes}
    print("files the page fetches (bytes, gzip -9 in brackets):")
    for name, size in sizes.items():
        print(f"  {name:12}{size:9,} ({compressed[name]:,})")
    script_and_wasm = sizes["vorlix.js"] + sizes["vorlix.wasm"]
    print(f"  script and wasm together: {script_and_wasm:,} bytes, "
          f"{script_and_wasm / 1e6:.2f} MB of the 1 MB allowed")

    server = page_driver.PageServer(web_dir)
    browser = page_driver.Browser()
    folder = tempfile.mkdtemp(prefix="vorlix-page-bench-")
    started = time.monotonic()
    try:
        measure_loads(browser, server.url)
        measure_plane(browser, server.url, folder, 584, 243, 300, 100)
        measure_plane(browser, server.url, folder, 1920, 1080, 10000, 50)
    finally:
        browser.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
    print(f"(the page's benchmark took {time.monotonic() - started:.0f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
