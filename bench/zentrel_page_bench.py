#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""The survey's web page in headless Chromium: how soon it is usable, how
much the browser fetches, what Classify, an error run and a cross-validation
cost, and how smoothly the records list scrolls.

    bench/zentrel_page_bench.py [WEB_DIR]     # default build-web (scripts/web)

A command's time runs from the button's press to the output field shown,
the worker's run and the page's repaint of the records list included.
"""

import gzip
import os
import shutil
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "tests"))
import page_driver  # noqa: E402

LOADS = 7
CLASSIFIES = 15
SAMPLE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "samples", "survey"))
# The real survey, where the machine has it.
MARKETING = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "shared", "data",
                                         "marketing"))
PAGE_FILES = ("zentrel.html", "zentrel.js", "zentrel-worker.js", "zentrel-worker.wasm")

# Scrolls the records list a screenful a frame (or not at all, for the
# browser's own frame rate here) for two seconds and keeps the time between
# frames.
SCROLL_WATCH = """
const done = arguments[arguments.length - 1];
const step = arguments[0];
const list = document.getElementById('records');
const gaps = [];
let last = performance.now();
const end = last + 2000;
function frame(now) {
  gaps.push(now - last);
  last = now;
  list.scrollTop += step * list.clientHeight;
  if (now < end) requestAnimationFrame(frame); else done(gaps);
}
requestAnimationFrame(frame);
"""


def figures(times):
    ordered = sorted(times)
    return (f"median {statistics.median(ordered):7.2f} ms  "
            f"90% {ordered[int(len(ordered) * 0.9)]:7.2f} ms  max {ordered[-1]:7.2f} ms")


def open_page(browser, url):
    browser.driver.get(url)
    browser.wait_for("return window.zentrelPage && window.zentrelPage.ready", timeout=30)


def press(browser, button):
    browser.run("performance.clearMeasures('zentrel command');")
    browser.press_button(button)
    browser.wait_for("return performance.getEntriesByName('zentrel command').length > 0",
                     timeout=120)
    return browser.run("return performance.getEntriesByName('zentrel command')[0].duration;")


def cross_validate(browser):
    """Compare All, then a 10-fold cross-validation of every row, seed 1."""
    press(browser, "compare")
    browser.run("document.getElementById('cv-seed').value = '1';")
    taken = press(browser, "cv-start")
    browser.run("document.getElementById('compare-dialog').close();")
    return taken


def load_pair(browser, data, info):
    browser.driver.find_element("id", "file-picker").send_keys(data + "\n" + info)
    # A blank line at the end is no record.
    count = sum(1 for line in open(data, "rb") if line.strip())
    browser.wait_for(f"return document.getElementById('records').getAttribute('aria-rowcount')"
                     f" === '{count}' && !window.zentrelPage.busy()", timeout=120)


def main():
    web_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
    try:
        page_driver.require_browser(web_dir)
    except page_driver.Unavailable as reason:
        print(f"zentrel_page_bench: {reason}")
        return 1
    sizes = {name: os.path.getsize(os.path.join(web_dir, name)) for name in PAGE_FILES}
    compressed = {name: len(gzip.compress(open(os.path.join(web_dir, name), "rb").read(), 9))
                  for name in sizes}
    print("files the survey page fetches (bytes, gzip -9 in brackets):")
    for name, size in sizes.items():
        print(f"  {name:20}{size:9,} ({compressed[name]:,})")
    total = sum(sizes.values())
    print(f"  together: {total:,} bytes ({sum(compressed.values()):,}), "
          f"{total / 1e6:.2f} MB of the 1 MB allowed")

    server = page_driver.PageServer(web_dir)
    browser = page_driver.Browser(1280, 900)
    folder = tempfile.mkdtemp(prefix="zentrel-page-bench-")
    try:
        url = server.root + "zentrel.html"
        browser.driver.execute_cdp_cmd("Network.enable", {})
        browser.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        ready = []
        for _ in range(LOADS):
            open_page(browser, url + "?clock=2004-03-07%2009:05:04.032")
            ready.append(browser.run(
                "return performance.getEntriesByName('zentrel ready')[0].startTime;"))
        print(f"page ready (the sample survey shown) after opening, {LOADS} loads without cache:")
        print(f"  {figures(ready)}")

        classify = [press(browser, "classify") for _ in range(CLASSIFIES)]
        print(f"Classify on the sample survey (3000 records), press to output shown:")
        print(f"  one-neighbour       {figures(classify)}")
        for kind, name in ((1, "classification tree"), (2, "boosting")):
            browser.driver.find_element("id", f"classifier-{kind}").click()
            first = press(browser, "classify")
            again = [press(browser, "classify") for _ in range(5)]
            print(f"  {name:19} first {first:8.2f} ms, then {figures(again)}")

        print("10-fold cross-validation of every row, press to table shown:")
        print(f"  the sample survey (3000 records)   {cross_validate(browser):8.1f} ms")
        if os.path.exists(os.path.join(MARKETING, "marketing.txt")):
            load_pair(browser, os.path.join(MARKETING, "marketing.txt"),
                      os.path.join(MARKETING, "info.txt"))
            print(f"  the real survey (8,993 records)    {cross_validate(browser):8.1f} ms")

        data = os.path.join(folder, "data.txt")
        info = os.path.join(SAMPLE, "info.txt")
        with open(os.path.join(SAMPLE, "data.txt"), "rb") as file:
            lines = file.read().splitlines(keepends=True)
        with open(data, "wb") as file:
            for i in range(100000):
                file.write(lines[i % len(lines)])
        open_page(browser, url + "?clock=2004-03-07%2009:05:04.032")
        load_pair(browser, data, info)
        press(browser, "make-test-data")
        error = press(browser, "test-error")
        print(f"one-neighbour test error on 100,000 records (a 50% split): {error:8.1f} ms")

        for step, name in ((0, "standing still"), (1, "scrolled a screenful a frame")):
            gaps = browser.driver.execute_async_script(SCROLL_WATCH, step)[1:]
            print(f"records list of 100,000 records {name}: "
                  f"{1000 / statistics.mean(gaps):.1f} frames a second, "
                  f"longest frame {max(gaps):.1f} ms")
    finally:
        browser.close()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
