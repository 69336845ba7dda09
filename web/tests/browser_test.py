#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""The plane's web page in a real headless Chromium, held against vorlix-batch:
the same clicks, commands and files give the canvas the very pixels of
vorlix-batch's picture, the log pane its log, and the downloads its files.

    browser_test.py --web-dir build-web --batch build/vorlix/vorlix-batch \
        --samples samples/plane [unittest arguments]

Exits with 77 (skipped) when the page is not built or no browser can drive it.
"""

import argparse
import datetime
import os
import re
import shutil
import sys
import tempfile
import unittest
import zoneinfo

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import FROZEN_CLOCK, first_difference, png_rgba, run_batch  # noqa: E402

SETTINGS = argparse.Namespace()
HEADER = b"[zoret.quillandex.ek.dor.si.eilute.BUTINAI.turi.buti.training.set.faile]"

# The tool bar's keys and the vorlix-batch commands they stand for.
BATCH_COMMAND_OF_KEY = {"M": "test", "S": "boost", "1": "nn", "T": "tree", "X": "clear"}
BATCH_COMMAND_OF_BUTTON = {"test-points": "test", "boosting": "boost",
                           "nearest-neighbour": "nn", "tree": "tree", "clear": "clear"}


class Session:
    """Steps done on the page, noted as vorlix-batch's commands, so that one
    run of vorlix-batch replays them and the page can be compared with it."""

    def __init__(self, test, size):
        self.test = test
        self.browser = test.browser
        self.size = size
        self.commands = []
        self.shots = []
        # The class a plain left click adds (2 while "Clicks add class 2" is on).
        self.left_click_class = 1

    def click(self, *clicks):
        for button, x, y in self.browser.click_plane(clicks):
            self.commands += ["add", self.left_click_class if button == "left" else 2, x, y]

    def take_back_points(self, count):
        """The last `count` points added go, as an undo takes them back (no
        shot may have been taken since)."""
        for _ in range(count):
            last = len(self.commands) - 1 - self.commands[::-1].index("add")
            del self.commands[last:last + 4]

    def key(self, key):
        self.browser.press_keys(key)
        self.commands.append(BATCH_COMMAND_OF_KEY[key])

    def button(self, button_id):
        self.browser.press_button(button_id)
        self.commands.append(BATCH_COMMAND_OF_BUTTON[button_id])

    def load(self, path):
        """Picks the file; vorlix-batch loads a copy in its folder, so that its
        messages name the file as the page's do, without a folder."""
        self.browser.load_file(path)
        self.browser.wait_for("return window.vorlixPage.loadsDone > 0 && "
                              f"window.vorlixPage.loadsDone === {self.loads + 1}")
        shutil.copyfile(path, os.path.join(self.test.batch_folder, os.path.basename(path)))
        self.commands += ["load", os.path.basename(path)]

    @property
    def loads(self):
        return self.commands.count("load")

    def resized(self, width, height):
        self.commands += ["resize", width, height]

    def shot(self, command="picture"):
        """Keeps the canvas's pixels, to be held against vorlix-batch's picture
        (or, side by side, its comparison of every classifier)."""
        self.shots.append(self.browser.canvas_pixels())
        self.commands += [command, f"shot{len(self.shots)}.png"]

    def compare(self):
        """Replays the steps with vorlix-batch; every shot and the log must match."""
        folder = self.test.batch_folder
        log, _ = run_batch(SETTINGS.batch, folder, self.size, self.commands)
        for number, (width, height, pixels) in enumerate(self.shots, 1):
            expected_width, expected_height, expected = png_rgba(
                os.path.join(folder, f"shot{number}.png"))
            self.test.assertEqual((width, height), (expected_width, expected_height),
                                  f"size of shot {number}")
            if pixels != expected:
                self.test.fail(f"shot {number}: {first_difference(expected, pixels, width)}")
        self.test.assertEqual(self.browser.log_text(), log)
        self.test.assertEqual(self.browser.log_pane_text(), log.replace("\r\n", "\n"))
        return log


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = page_driver.PageServer(SETTINGS.web_dir)
        cls.browser = page_driver.Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="vorlix-page-test-")
        self.batch_folder = os.path.join(self.folder, "batch")
        os.makedirs(self.batch_folder)
        downloads = os.path.join(self.folder, "downloads")
        os.makedirs(downloads)
        self.browser.set_download_folder(downloads)
        self.browser.driver.set_window_size(1024, 768)

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def open(self, plane=(300, 200)):
        self.browser.open(self.server.url, plane=plane)
        return Session(self, plane)

    def write_file(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as file:
            file.write(data)
        return path

    def sample(self, name):
        return os.path.join(SETTINGS.samples, name)

    def test_clicks_and_every_command_paint_what_vorlix_batch_draws(self):
        session = self.open()
        session.click(("left", 40, 30), ("left", 60, 150), ("left", 120, 80), ("left", 250, 40),
                      ("right", 200, 120), ("right", 280, 180), ("shift", 150, 190),
                      ("right", 20, 100), ("left", 0, 0), ("right", 299, 199))
        session.shot()
        session.key("M")
        session.shot()
        session.button("nearest-neighbour")
        session.shot()
        session.key("T")
        session.shot()
        session.button("boosting")
        session.shot()
        session.click(("left", 100, 100))
        session.shot()
        session.key("S")
        session.key("1")
        session.button("tree")
        session.shot()
        session.button("test-points")
        session.key("X")
        session.shot()
        session.compare()
        self.assertEqual(self.browser.run("return document.title;"), "Untitled - Vorlix")

    def test_a_loaded_sample_boosted_saved_and_its_files_downloaded(self):
        session = self.open(plane=(584, 243))
        session.load(self.sample("half_moons.vxt"))
        self.assertEqual(self.browser.run("return document.title;"), "half_moons.vxt - Vorlix")
        session.shot()
        session.key("M")
        session.key("S")
        session.shot()
        session.button("nearest-neighbour")
        session.shot()
        self.browser.press_keys("R")
        saved = self.browser.wait_for_download("half_moons.vxt")
        session.commands += ["save", "saved.txt"]
        self.browser.press_keys("G")
        run_log = self.browser.wait_for_download("log.txt")
        self.browser.press_button("report")
        report = self.browser.wait_for_download("logVorlix_2004_03_07_09_05_04.txt")
        session.compare()
        folder = self.batch_folder
        with open(os.path.join(folder, "saved.txt"), "rb") as file:
            self.assertEqual(saved, file.read())
        with open(os.path.join(folder, "data", "log.txt"), "rb") as file:
            self.assertEqual(run_log, file.read())
        with open(os.path.join(folder, "data", "logVorlix_2004_03_07_09_05_04.txt"), "rb") as file:
            self.assertEqual(report, file.read())

    def test_ctrl_z_and_z_take_back_the_last_points_placed(self):
        session = self.open()
        session.click(("left", 30, 40), ("right", 200, 100))
        session.key("1")
        session.click(("left", 120, 60), ("right", 250, 150), ("left", 90, 180))
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("z").key_up(
            Keys.CONTROL).perform()
        self.browser.press_keys("z")
        self.browser.press_button("undo")
        session.take_back_points(3)
        session.shot()
        # A test split moves the points: there is nothing left to take back.
        session.key("M")
        self.browser.press_keys("z")
        session.shot()
        session.compare()

    def test_clicked_points_saved_and_loaded_again(self):
        session = self.open()
        session.click(("left", 10, 10), ("right", 290, 190), ("left", 150, 100))
        self.browser.press_button("save")
        saved = self.browser.wait_for_download("Untitled.vxt")
        self.assertEqual(saved, HEADER + b"\r\n10,10:1\r\n290,190:2\r\n150,100:1")
        self.assertEqual(self.browser.run("return document.title;"), "Untitled.vxt - Vorlix")
        session.commands += ["save", "saved.txt"]
        session.key("X")
        session.load(os.path.join(self.browser.downloads, "Untitled.vxt"))
        session.key("T")
        session.shot()
        session.compare()

    def test_a_file_dropped_on_the_plane_is_loaded(self):
        session = self.open()
        with open(self.sample("rings.vxt"), "rb") as file:
            text = file.read().decode("ascii")
        self.browser.run("""
            const data = new DataTransfer();
            data.items.add(new File([arguments[0]], 'rings.txt', { type: 'text/plain' }));
            const box = document.getElementById('plane-box');
            for (const type of ['dragenter', 'dragover', 'drop']) {
              box.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true,
                                                      cancelable: true }));
            }""", text)
        self.browser.wait_for("return window.vorlixPage.loadsDone === 1")
        shutil.copyfile(self.sample("rings.vxt"), os.path.join(self.batch_folder, "rings.txt"))
        session.commands += ["load", "rings.txt"]
        self.assertEqual(self.browser.run("return document.title;"), "rings.txt - Vorlix")
        session.key("T")
        session.shot()
        session.compare()

    def test_a_csv_table_is_imported_as_vorlix_batch_imports_it(self):
        session = self.open()
        table = self.write_file("table.csv", b"x,y,class\r\n1.5,2,a\r\n3,4.25,b\r\n-1,0.5,a\r\n"
                                b"2.5,-3e0,b\r\n0.1,1,a\r\n.75,1e-1,b\r\n")
        session.load(table)
        self.assertEqual(self.browser.messages(), [])
        self.assertEqual(self.browser.run("return document.title;"), "table.csv - Vorlix")
        session.shot()
        session.key("1")
        session.shot()
        # A number the table reader refuses: the box says which.
        session.load(self.write_file("hex.csv", b"x,y,class\r\n0x10,2,a\r\n3,4,b\r\n"))
        # A header of ten million empty fields: refused at once, as vorlix-batch
        # refuses it, and the points stay.
        session.load(self.write_file("commas.csv", b"," * (10 << 20) + b"\r\n1,2,a\r\n"))
        shown = self.browser.messages()
        _, expected = run_batch(SETTINGS.batch, self.batch_folder, session.size, session.commands)
        self.assertEqual(shown, expected.splitlines())
        self.assertEqual(shown[-1], "commas.csv:1: the record is longer than 65536 bytes")
        session.shot()
        # Saved, the imported set is a training set, named so.
        self.browser.press_keys("R")
        saved = self.browser.wait_for_download("table.vxt")
        session.commands += ["save", "saved.txt"]
        session.compare()
        with open(os.path.join(self.batch_folder, "saved.txt"), "rb") as file:
            self.assertEqual(saved, file.read())

    def test_files_refused_or_cut_short_show_the_cores_message_boxes_in_turn(self):
        session = self.open()
        session.click(("left", 50, 50), ("right", 150, 150))
        cases = [
            ("no-header.txt", b"[not the header]\r\n1,1:1\r\n"),
            ("no-coord.txt", HEADER + b"\r\n10,10:1\r\n20 20:2\r\n"),
            ("no-type.txt", HEADER + b"\r\n10,10:1\r\n20,20\r\n"),
            ("binary.txt", bytes(range(256)) * 300),
            # Two points more than the store holds: a box each, one after the other.
            ("too-many.txt", HEADER + b"".join(b"\r\n%d,%d:%d" % (i % 290, i % 190, 1 + i % 2)
                                               for i in range(10002))),
        ]
        shown = []
        for name, data in cases:
            session.load(self.write_file(name, data))
            shown += self.browser.messages()
            session.shot()
        _, messages = run_batch(SETTINGS.batch, self.batch_folder, session.size, session.commands)
        self.assertEqual(shown, messages.splitlines())
        self.assertEqual(shown, ["wrong training set file format",
                                 "wrong training set file format - no coord",
                                 "wrong training set file format - no type",
                                 "wrong training set file format"] +
                         ["no more place for new points in points array"] * 2)
        session.compare()
        self.assertEqual(self.browser.run("return document.title;"), "too-many.txt - Vorlix")

    def test_saving_no_points_says_so_and_downloads_nothing(self):
        self.open()
        self.browser.press_keys("R")
        self.assertEqual(self.browser.message(), "no points to add")
        self.browser.close_message()
        self.browser.press_keys("G")
        self.assertEqual(self.browser.message(), "The run log is empty: no classifier has run yet.")
        self.browser.close_message()
        self.browser.press_keys("P")
        self.assertEqual(self.browser.message(),
                         "There is no boosting report yet: run boosting first.")
        self.browser.close_message()
        self.assertEqual(os.listdir(self.browser.downloads), [])

    def test_a_clock_or_plane_size_the_page_cannot_take_is_said(self):
        self.browser.driver.get(self.server.url + "?clock=2023-02-29%2000:00:00.000&plane=9000x10")
        self.browser.wait_for("return window.vorlixPage && window.vorlixPage.ready")
        self.assertEqual(self.browser.messages(), [
            'The clock "2023-02-29 00:00:00.000" is not a time of the form '
            "YYYY-MM-DD HH:MM:SS.mmm: the browser's clock is used.",
            'The plane size "9000x10" is not of the form WIDTHxHEIGHT, each 0 to 8192: '
            "the plane fills the window."])
        box = self.browser.run("const r = document.getElementById('plane-box')"
                               ".getBoundingClientRect(); return [r.width, r.height];")
        self.assertEqual(self.browser.run("return window.vorlixPage.planeSize();"),
                         {"width": int(box[0]), "height": int(box[1])})
        self.browser.click_plane([("left", 10, 10)])
        self.browser.press_keys("1")
        self.assertRegex(self.browser.log_text(), r"^\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} 1-nearest")

    def test_time_stamps_are_the_browsers_local_time(self):
        zone = "Asia/Kathmandu"  # 5:45 ahead of UTC: no whole-hour shift passes by chance
        driver = self.browser.driver
        driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": zone})
        try:
            self.browser.open(self.server.url, plane=(300, 200), clock=None)
            before = datetime.datetime.now(zoneinfo.ZoneInfo(zone)).replace(tzinfo=None)
            self.browser.click_plane([("left", 10, 10)])
            self.browser.press_keys("1")
            after = datetime.datetime.now(zoneinfo.ZoneInfo(zone)).replace(tzinfo=None)
        finally:
            driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": ""})
        stamp = datetime.datetime.strptime(self.browser.log_text()[:23], "%Y/%m/%d %H:%M:%S.%f")
        self.assertLessEqual(before - datetime.timedelta(seconds=1), stamp)
        self.assertLessEqual(stamp, after + datetime.timedelta(seconds=1))

    def test_points_beyond_the_plane_grow_it(self):
        session = self.open(plane=(200, 150))
        session.click(("left", 20, 20))
        path = self.write_file("far.txt", HEADER + b"\r\n10,10:1\r\n400,300:2\r\n190,20:1\r\n")
        session.load(path)
        self.assertEqual(self.browser.run("return window.vorlixPage.planeSize();"),
                         {"width": 420, "height": 320})
        session.shot()
        session.key("1")
        session.shot()
        session.compare()

    def test_the_plane_follows_the_window_and_a_resize_clears_it(self):
        self.browser.driver.set_window_size(700, 600)
        self.browser.open(self.server.url, plane=None)
        first = self.browser.run("return window.vorlixPage.planeSize();")
        box = self.browser.run("const r = document.getElementById('plane-box')"
                               ".getBoundingClientRect(); return [r.width, r.height];")
        self.assertEqual((first["width"], first["height"]), (int(box[0]), int(box[1])))
        session = Session(self, (first["width"], first["height"]))
        session.click(("left", 30, 30), ("right", 200, 60), ("left", 400, 20))
        session.key("1")
        session.shot()
        self.browser.driver.set_window_size(900, 650)
        second = self.browser.wait_for(
            f"const size = window.vorlixPage.planeSize(); return size.width !== {first['width']}"
            " && size;")
        self.assertGreater(second["width"], first["width"])
        session.resized(second["width"], second["height"])
        session.shot()
        session.key("T")
        session.shot()
        session.compare()

    def test_side_by_side_shows_what_vorlix_batch_compare_writes(self):
        session = self.open(plane=(420, 260))
        session.click(("left", 60, 50), ("left", 120, 200), ("left", 300, 40), ("right", 200, 130),
                      ("right", 380, 220), ("right", 90, 150), ("left", 250, 100))
        session.key("M")
        self.browser.press_keys("B")
        self.assertEqual(self.browser.run(
            "return document.getElementById('side-by-side').getAttribute('aria-pressed');"), "true")
        session.shot("compare")
        # A click off every panel places nothing; one inside a panel places a
        # point where that panel shows the plane.
        self.browser.click_plane([("left", 1, 1), ("right", 70, 130)])
        self.browser.press_keys("R")
        saved = self.browser.wait_for_download("Untitled.vxt").decode("ascii").split("\r\n")
        # The header, the six training points that M left and the new one.
        self.assertEqual(len(saved), 1 + 6 + 1)
        x, rest = saved[-1].split(",")
        y, kind = rest.split(":")
        self.assertEqual(kind, "2")
        self.assertTrue(0 <= int(x) < 420 and 0 <= int(y) < 260, saved[-1])
        session.commands += ["add", 2, x, y, "save", "saved.txt"]
        session.shot("compare")
        self.browser.press_keys("B")
        session.shot()
        session.key("S")
        session.shot()
        session.compare()

    def test_a_row_on_request_runs_with_its_slider_as_vorlix_batch_with_its_parameter(self):
        session = self.open(plane=(320, 220))
        session.click(("left", 40, 30), ("left", 80, 170), ("left", 200, 60), ("right", 150, 110),
                      ("right", 290, 190), ("right", 30, 120), ("left", 260, 150))
        # The rows on request are hidden until turned on; then a button each
        # and a slider per parameter, at the row's default.
        self.assertFalse(self.browser.run("return document.getElementById('row-knn').offsetParent !== null;"))
        self.browser.press_keys("Q")
        sliders = self.browser.run(
            "return [...document.querySelectorAll('#parameters input')].map((s) => s.id);")
        self.assertEqual(sliders[0], "parameter-knn-k")
        self.assertTrue(any(slider.startswith("parameter-cart-") for slider in sliders), sliders)
        self.assertTrue(any(slider.startswith("parameter-adaboost-") for slider in sliders), sliders)
        self.assertEqual(self.browser.run("return document.getElementById('parameter-knn-k').value;"),
                         "5")
        held = self.browser.run("""
            const slider = document.getElementById('parameter-knn-k');
            slider.value = '3';
            slider.dispatchEvent(new Event('input'));
            return slider.nextElementSibling.textContent;""")
        self.assertEqual(held, "3")
        session.commands[:0] = ["--param", "knn.k=3"]
        self.browser.press_button("row-knn")
        session.commands.append("knn")
        session.shot()
        session.button("tree")
        session.shot()
        # Side by side, the rows turned on have panels of their own.
        self.browser.press_keys("B")
        session.shot("compare")
        self.browser.press_keys("B")
        session.compare()

        # A move after the row's own run runs it again, with the value moved to.
        self.browser.press_button("row-knn")
        self.browser.run("""
            const slider = document.getElementById('parameter-knn-k');
            slider.value = '7';
            slider.dispatchEvent(new Event('input'));""")
        width, height, pixels = self.browser.canvas_pixels()
        rerun = [part for part in session.commands if part not in ("picture", "compare")
                 and not str(part).startswith("shot")]
        rerun[:2] = ["--param", "knn.k=7"]
        run_batch(SETTINGS.batch, self.batch_folder, session.size, rerun + ["knn", "picture", "moved.png"])
        expected_width, expected_height, expected = png_rgba(
            os.path.join(self.batch_folder, "moved.png"))
        self.assertEqual((width, height), (expected_width, expected_height))
        if pixels != expected:
            self.fail(f"after the move: {first_difference(expected, pixels, width)}")
        self.assertEqual(self.browser.log_text().count("k nearest neighbours algorithm --> finished"), 3)

    def test_shading_and_the_curve_show_what_vorlix_batch_draws(self):
        session = self.open(plane=(420, 260))
        # Shaded from the first step: vorlix-batch's --shade.
        session.commands.append("--shade")
        self.browser.press_keys("H")
        self.assertEqual(self.browser.run(
            "return document.getElementById('shading').getAttribute('aria-pressed');"), "true")
        session.click(*[("left" if (i * 7 + i // 3) % 2 else "right", 10 + (i * 37) % 380,
                         10 + (i * 23) % 220) for i in range(40)])
        session.key("M")
        session.key("S")
        session.shot()
        self.browser.press_keys("B")
        session.shot("compare")
        self.browser.press_keys("B")
        # The curve floats over the page: the plane keeps its size and colours.
        self.browser.press_keys("K")
        self.assertFalse(self.browser.run("return document.getElementById('curve-box').hidden;"))
        self.assertEqual(self.browser.canvas_pixels()[:2], (420, 260))
        session.shot()
        session.commands += ["curve", "curve.png"]
        curve = self.browser.canvas_pixels("curve-plot")
        session.compare()
        expected = png_rgba(os.path.join(self.batch_folder, "curve.png"))
        self.assertEqual(curve[:2], expected[:2])
        if curve[2] != expected[2]:
            self.fail(f"curve: {first_difference(expected[2], curve[2], curve[0])}")
        # A drag along the curve shows an earlier vote, the final one once released.
        final = session.shots[-1]
        self.browser.press_on_curve(45, 120)
        self.assertNotEqual(self.browser.canvas_pixels(), final)
        self.browser.release_on_curve()
        self.assertEqual(self.browser.canvas_pixels(), final)
        # Shading off: the plane as the run painted it.
        self.browser.press_keys("H")
        plain = Session(self, (420, 260))
        plain.commands = [part for part in session.commands if part != "--shade"]
        plain.commands = plain.commands[:plain.commands.index("picture")]
        plain.shot()
        plain.compare()

    def test_the_keyboard_cursor_starts_in_the_middle_of_the_plane(self):
        self.open(plane=(300, 200))
        self.browser.run("document.getElementById('log').focus();")
        self.browser.press_keys("\ue004")
        self.assertEqual(self.browser.run("return document.activeElement.id;"), "plane")
        place = self.browser.run("const c = document.getElementById('cursor');"
                                 "return [c.hidden, c.style.left, c.style.top];")
        self.assertEqual(place, [False, "150px", "100px"])
        self.browser.press_keys("\ue007")
        self.assertEqual(self.browser.run("return window.vorlixPage.logText();"), "")
        self.assertEqual(self.browser.run("return Module._vorlix_training_count();"), 1)

    def test_on_a_phone_the_tool_bar_is_one_row_of_touch_targets(self):
        self.browser.driver.set_window_size(400, 800)
        self.browser.open(self.server.url, plane=None)
        inner = self.browser.run("return [window.innerWidth, window.innerHeight];")
        self.assertLessEqual(inner[0], 400)
        boxes = self.browser.run("""
            return [...document.querySelectorAll('#toolbar button')].filter((b) => !b.closest('[hidden]'))
              .map((b) => { const r = b.getBoundingClientRect(); return [r.top, r.width, r.height]; });""")
        self.assertEqual(len({top for top, _, _ in boxes}), 1, boxes)
        for _, width, height in boxes:
            self.assertGreaterEqual(min(width, height), 44, boxes)
        log_height = self.browser.run(
            "return document.getElementById('log').getBoundingClientRect().height;")
        self.assertLess(log_height, inner[1] / 10)
        # Side by side, the panels of points over the plane stand in a column.
        size = self.browser.run("return window.vorlixPage.planeSize();")
        session = Session(self, (size["width"], size["height"]))
        session.click(*[("left" if i % 2 else "right", 10 + (i * 53) % (size["width"] - 20),
                         10 + (i * 31) % (size["height"] - 20)) for i in range(30)])
        self.browser.press_keys("B")
        session.shot("compare")
        session.compare()

    def test_one_cell_is_one_css_pixel_at_any_device_pixel_ratio(self):
        driver = self.browser.driver
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": 800, "height": 600, "deviceScaleFactor": 2.5,
                                "mobile": False})
        try:
            session = self.open(plane=(320, 180))
            self.assertEqual(self.browser.run("return window.devicePixelRatio;"), 2.5)
            size = self.browser.run(
                "const c = document.getElementById('plane'); const r = c.getBoundingClientRect();"
                "return [c.width, c.height, r.width, r.height,"
                " getComputedStyle(c).imageRendering];")
            self.assertEqual(size, [320, 180, 320, 180, "pixelated"])
            session.click(("left", 100, 50), ("right", 200, 120))
            session.button("boosting")
            session.shot()
            session.compare()
        finally:
            driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_keys_names_focus_and_the_live_log(self):
        session = self.open()
        buttons = self.browser.run("""
            return [...document.querySelectorAll('#toolbar button')].map((b) => [b.id,
              b.getAttribute('aria-label'), b.title, b.getAttribute('aria-keyshortcuts'),
              b.dataset.key]);""")
        names = {button_id: label for button_id, label, _, _, _ in buttons}
        for name in ("Load", "Save", "Make Test Points", "Boosting", "Nearest neighbour", "Tree",
                     "Clear"):
            self.assertIn(name, names.values())
        for button_id, label, title, shortcut, key in buttons:
            self.assertTrue(label and title, button_id)
            self.assertEqual(shortcut.split(" ")[0], key, button_id)
            self.assertRegex(title, rf"\({re.escape(key)}[,)]", button_id)

        # Tab reaches the first button and shows where the focus is.
        self.browser.press_keys("\ue004")
        focus = self.browser.run("const e = document.activeElement; const s = getComputedStyle(e);"
                                 "return [e.id, s.outlineStyle, parseFloat(s.outlineWidth)];")
        self.assertEqual(focus[0], "load")
        self.assertNotEqual(focus[1], "none")
        self.assertGreaterEqual(focus[2], 2)

        # L opens the file picker.
        self.browser.run("window.pickerOpened = 0;"
                         "document.getElementById('file-picker').click ="
                         " () => { ++window.pickerOpened; };")
        self.browser.press_keys("L")
        self.assertEqual(self.browser.run("return window.pickerOpened;"), 1)

        # 2 makes plain clicks add class 2 points, for touch screens.
        self.browser.press_keys("2")
        self.assertEqual(self.browser.run(
            "return document.getElementById('class-two').getAttribute('aria-pressed');"), "true")
        session.left_click_class = 2
        session.click(("left", 80, 80), ("left", 100, 20))
        self.browser.press_keys("2")
        session.left_click_class = 1
        session.click(("left", 200, 150))
        session.key("1")
        session.key("T")
        session.shot()
        session.compare()

        log = self.browser.run("const pane = document.getElementById('log');"
                               "return [pane.getAttribute('role'), pane.getAttribute('aria-live'),"
                               " pane.children.length, pane.firstElementChild.textContent];")
        self.assertEqual(log[:3], ["log", "polite", 2])
        self.assertTrue(log[3].startswith("2004/03/07 09:05:04.032"), log[3])

        # With the focus on the plane, the arrow keys move a cursor from the
        # last click, Enter puts a class 1 point there and Space a class 2 one.
        self.browser.run("document.getElementById('log').focus();")
        self.browser.press_keys("\ue004")
        self.assertEqual(self.browser.run("return document.activeElement.id;"), "plane")
        self.assertFalse(self.browser.run("return document.getElementById('cursor').hidden;"))
        right, left, down, up = "\ue014", "\ue012", "\ue015", "\ue013"
        self.browser.press_keys(right * 3 + down * 2 + "\ue007")
        session.commands += ["add", 1, 203, 152]
        self.browser.press_keys_with_shift(up + up)
        self.browser.press_keys(left + " ")
        session.commands += ["add", 2, 202, 132]
        session.key("1")
        session.shot()
        session.compare()

        # ? shows the about box; Esc closes it, and the keys work again.
        self.browser.press_keys("?")
        self.assertEqual(self.browser.run(
            "const box = document.getElementById('about-box');"
            "return box.open && box.textContent.includes('Vorlix Version 2.0');"), True)
        self.browser.press_keys("\ue00c")
        self.assertFalse(self.browser.run("return document.getElementById('about-box').open;"))


class OpenedFromAFileTest(unittest.TestCase):
    def test_says_it_needs_a_web_server(self):
        browser = page_driver.Browser()
        try:
            browser.driver.get("file://" + os.path.join(SETTINGS.web_dir, "vorlix.html"))
            text = browser.wait_for("return document.getElementById('log').textContent;")
            self.assertIn("serve this folder with a web server", text)
            self.assertTrue(browser.run("return document.getElementById('save').disabled;"))
        finally:
            browser.close()


def main():
    return page_driver.run_browser_tests(__doc__, SETTINGS, ())


if __name__ == "__main__":
    sys.exit(main())
