#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""The survey's web page in a real headless Chromium, held against
zentrel-batch: the same clicks, keys and files give the output field, the
confusion matrix, the tree's SVG and the downloads zentrel-batch's bytes.

    survey_page_test.py --web-dir build-web --batch build/zentrel/zentrel-batch \
        --samples samples/survey [unittest arguments]

Exits with 77 (skipped) when the page is not built or no browser can drive it.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402
from page_driver import FROZEN_CLOCK  # noqa: E402

SETTINGS = argparse.Namespace()
CLASSIFIER_WORDS = ("nn", "tree", "boost", "majority", "knn", "cart", "adaboost")
STOPPED_REPORT = "Run stopped before it finished; its results were thrown away\r\n"
# The window's order of the Tab key, from Stop to the ticked classifier.
TAB_ORDER = ["stop", "records", "classify", "answer-0", "make-test-data", "test-error", "output",
             "percent", "training-error", "classifier-0"]


def without_times(text):
    """The tables' Time column, which no two runs share, as "T"."""
    return re.sub(rb"[0-9]+\.[0-9]{3} s(\r\n)", rb"T\1", text)


def batch(folder, *commands):
    """zentrel-batch's standard output and standard error in `folder`."""
    done = subprocess.run([SETTINGS.batch, "--dir", folder, "--clock", FROZEN_CLOCK, *commands],
                          capture_output=True, check=False)
    return done.stdout, done.stderr


class SurveyPageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = page_driver.PageServer(SETTINGS.web_dir)
        cls.browser = page_driver.Browser(1280, 900)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.close()

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="zentrel-page-test-")
        self.survey = os.path.join(self.folder, "survey")
        os.makedirs(os.path.join(self.survey, "data"))
        for name in ("data.txt", "info.txt"):
            shutil.copy(os.path.join(SETTINGS.samples, name), os.path.join(self.survey, "data"))
        self.downloads = os.path.join(self.folder, "downloads")
        os.makedirs(self.downloads)
        self.browser.set_download_folder(self.downloads)
        self.browser.driver.set_window_size(1280, 900)
        self.commands = []

    def tearDown(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    # The page, driven as a user does.

    def open(self, query="?clock=" + FROZEN_CLOCK.replace(" ", "%20")):
        self.browser.driver.get(self.server.root + "zentrel.html" + query)
        self.browser.wait_for("return window.zentrelPage && window.zentrelPage.ready")
        self.wait_idle()

    def wait_idle(self):
        self.browser.wait_for("return !window.zentrelPage.busy()", timeout=60)

    def js(self, script):
        return self.browser.run(script)

    def click(self, element_id, *batch_words):
        self.browser.driver.find_element("id", element_id).click()
        self.commands.extend(batch_words)
        self.wait_idle()

    def choose_classifier(self, kind):
        self.browser.driver.find_element("id", f"classifier-{kind}").click()
        self.commands.append(CLASSIFIER_WORDS[kind])
        self.wait_idle()

    def split(self, percent):
        field = self.browser.driver.find_element("id", "percent")
        field.click()
        from selenium.webdriver.common.keys import Keys
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(percent)
        self.click("make-test-data", "split", percent)

    def query(self, codes):
        """Answers questions 1 to 13 with the keys: a digit picks the answer
        of that code, N picks NA."""
        for row, code in enumerate(codes, start=1):
            self.js(f"document.getElementById('answer-{row}').focus()")
            self.browser.press_keys("N" if code == "NA" else str(code))
        self.commands.extend(["query", *[str(code) for code in codes]])
        self.wait_idle()
        chosen = self.js("return [...document.querySelectorAll('#query-grid select')].slice(1)"
                         ".map((select) => select.value.split('.')[0]);")
        self.assertEqual(chosen, [str(code) for code in codes])

    def output(self):
        return self.js("return window.zentrelPage.outputText();").encode("latin-1")

    def expected(self, *extra):
        return batch(self.survey, *self.commands, *extra)

    def download(self, name):
        return self.browser.wait_for_download(name)

    # The sessions.

    def test_every_button_gives_zentrel_batchs_output_matrix_tree_and_predictions(self):
        self.open()
        self.split("30")
        self.query([2, 3, 1, 4, "NA", 6, 2, 3, 1, 1, 2, 5, 3])
        self.click("classify", "classify")
        self.choose_classifier(1)
        self.click("classify", "classify")
        self.click("test-error", "test-error")
        self.choose_classifier(2)
        self.click("training-error", "training-error")
        self.click("test-error", "test-error")
        output, _ = self.expected()
        self.assertEqual(self.output(), output)
        self.assertEqual(self.js("return document.getElementById('output').textContent;"),
                         output.decode("latin-1").replace("\r\n", "\n"))

        self.click("confusion")
        with_matrix, _ = self.expected("confusion")
        self.assertEqual(self.js("return window.zentrelPage.confusionText;").encode("latin-1"),
                         with_matrix[len(output):])
        with_scores, _ = self.expected("confusion", "scores")
        self.assertEqual(self.js("return window.zentrelPage.scoresText;").encode("latin-1"),
                         with_scores[len(with_matrix):])
        self.assertEqual(self.js("return document.getElementById('scores-text').textContent;"),
                         with_scores[len(with_matrix):].decode("latin-1").replace("\r\n", "\n"))
        self.js("document.getElementById('confusion-dialog').close();")

        svg_path = os.path.join(self.folder, "tree.svg")
        csv_path = os.path.join(self.folder, "predictions.csv")
        self.expected("tree-picture", svg_path, "predictions", csv_path)
        self.click("tree-view")
        self.browser.driver.find_element("id", "tree-download").click()
        with open(svg_path, "rb") as file:
            self.assertEqual(self.download("tree.svg"), file.read())
        self.assertGreater(self.js("return document.querySelectorAll('#tree-box svg rect').length;"), 0)
        self.js("document.getElementById('tree-dialog').close();")
        self.click("download-predictions")
        with open(csv_path, "rb") as file:
            self.assertEqual(self.download("predictions.csv"), file.read())

    def type_into(self, element_id, text):
        from selenium.webdriver.common.keys import Keys
        field = self.browser.driver.find_element("id", element_id)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        if text:
            field.send_keys(text)

    def cross_validate(self, folds, repeats, seed):
        self.type_into("cv-folds", folds)
        self.type_into("cv-repeats", repeats)
        self.type_into("cv-seed", seed)
        self.click("cv-start")
        return self.js("return window.zentrelPage.crossValidationText;").encode("latin-1")

    def test_compare_all_lists_the_baseline_and_cross_validates_as_zentrel_batch(self):
        self.open()
        # The baseline has no radio button; the rows on request follow the
        # workbench's own.
        self.assertEqual(self.js("return [...document.querySelectorAll('#classifiers label')]"
                                 ".map((label) => label.textContent.trim());"),
                         ["One-neighbour", "Classification Tree", "Vorlix",
                          "k nearest neighbours", "Impurity tree", "Multi-class boosting"])
        self.assertTrue(self.js("return document.getElementById('classifier-0').checked;"))
        self.split("30")
        # Compare All leaves the output field as it is.
        output, _ = self.expected()
        self.click("compare")
        compared, _ = self.expected("compare")
        self.assertEqual(self.output(), output)
        table = self.js("return window.zentrelPage.comparisonText;").encode("latin-1")
        self.assertEqual(without_times(table), without_times(compared[len(output):]))
        self.assertIn(b"\r\nMajority class\t", table)

        # Every record, in folds of the seed typed, or of the clock's seed.
        for folds, repeats, seed in (("5", "2", "7"), ("3", "1", "4294967295"), ("4", "1", "")):
            with self.subTest(folds=folds, repeats=repeats, seed=seed):
                shown = self.cross_validate(folds, repeats, seed)
                seeded = ("--seed", seed) if seed else ()
                expected, _ = batch(self.survey, *seeded, *self.commands, "cv", folds, repeats)
                self.assertEqual(without_times(shown), without_times(expected[len(output):]))
                self.assertIn(b"\r\nMajority class\t", shown)
                lines = shown.decode("latin-1").split("\r\n")
                self.assertEqual(self.js("return document.getElementById('cv-title').textContent;"),
                                 lines[0])
                self.assertEqual(self.js("return document.getElementById('cv-text').textContent;"),
                                 "\n".join(lines[1:-1]))
        # The output field is the compare's alone.
        self.assertEqual(self.output(), output)

        for folds, repeats, seed, problem in (
                ("1", "1", "", "The folds must be a number from 2 to 1000"),
                ("10", "0", "", "The repeats must be a number from 1 to 1000"),
                ("10", "1", "4294967296", "The seed must be a number from 0 to 4294967295"),
                ("10", "1", "-3", "The seed must be a number from 0 to 4294967295")):
            with self.subTest(problem=problem, folds=folds, repeats=repeats, seed=seed):
                self.type_into("cv-folds", folds)
                self.type_into("cv-repeats", repeats)
                self.type_into("cv-seed", seed)
                self.click("cv-start")
                self.assertEqual(self.js("return document.getElementById('cv-title').textContent;"),
                                 problem)

    def set_parameter(self, key, value, word):
        from selenium.webdriver.common.keys import Keys
        self.type_into("parameter-" + key, value)
        self.browser.driver.find_element("id", "parameter-" + key).send_keys(Keys.TAB)
        self.wait_idle()
        self.commands[:0] = ["--param", f"{word}.{key}={value}"]

    def test_a_row_on_request_runs_with_its_parameter_as_zentrel_batch(self):
        self.open()
        # The workbench's own rows have no parameters.
        self.assertEqual(self.js("return document.querySelectorAll('#parameters input').length;"), 0)
        self.split("30")
        self.choose_classifier(4)
        self.assertEqual(self.js("return [...document.querySelectorAll('#parameters input')]"
                                 ".map((field) => [field.id, field.value, field.min, field.max]);"),
                         [["parameter-k", "5", "1", "1000"]])
        self.set_parameter("k", "3", "knn")
        self.click("test-error", "test-error")
        self.click("training-error", "training-error")
        output, _ = self.expected()
        self.assertIn(b"(k=3)", output)
        self.assertEqual(self.output(), output)
        # A value past the bounds is held to them, as the batch tool's bound says.
        self.type_into("parameter-k", "5000")
        self.browser.driver.find_element("id", "parameter-k").send_keys("\ue004")  # Tab
        self.wait_idle()
        self.browser.wait_for("return document.getElementById('parameter-k').value === '1000'")
        self.set_parameter("k", "3", "knn")
        # Compare All and cross-validation now list the rows on request too.
        self.click("compare")
        compared, _ = self.expected("compare")
        table = self.js("return window.zentrelPage.comparisonText;").encode("latin-1")
        self.assertEqual(without_times(table), without_times(compared[len(output):]))
        self.assertIn(b"(k=3)", table)
        shown = self.cross_validate("3", "1", "7")
        expected, _ = batch(self.survey, "--seed", "7", *self.commands, "cv", "3", "1")
        self.assertEqual(without_times(shown), without_times(expected[len(output):]))

    def test_esc_stops_a_cross_validation_and_leaves_compare_all_open(self):
        self.open()
        before, _ = self.expected()
        self.click("compare")
        self.js("window.zentrelPage.holdRuns();")
        self.type_into("cv-seed", "3")
        self.browser.driver.find_element("id", "cv-start").click()
        self.browser.wait_for("return !document.getElementById('cv-stop').disabled")
        self.browser.wait_for("return document.getElementById('cv-progress').value > 0")
        self.browser.press_keys("\ue00c")  # Esc
        self.wait_idle()
        self.assertTrue(self.js("return document.getElementById('compare-dialog').open;"))
        stopped = "Cross-validation stopped before it finished; its results were thrown away"
        self.assertEqual(self.js("return window.zentrelPage.crossValidationText;"), stopped + "\r\n")
        self.assertEqual(self.js("return document.getElementById('cv-title').textContent;"), stopped)
        self.assertEqual(self.output(), before)
        # Stop ends it too; the run again is whole.
        self.browser.driver.find_element("id", "cv-start").click()
        self.browser.wait_for("return !document.getElementById('cv-stop').disabled")
        self.browser.driver.find_element("id", "cv-stop").click()
        self.wait_idle()
        self.assertEqual(self.js("return window.zentrelPage.crossValidationText;"), stopped + "\r\n")
        self.js("window.zentrelPage.releaseRuns();")
        shown = self.cross_validate("10", "1", "3")
        expected, _ = batch(self.survey, "--seed", "3", *self.commands, "cv", "10")
        self.assertEqual(without_times(shown), without_times(expected[len(before):]))
        self.assertEqual(self.output(), before)

    def test_esc_stops_a_run_and_nothing_of_it_is_kept(self):
        self.open()
        self.split("40")
        self.choose_classifier(2)
        before, _ = self.expected()
        self.js("window.zentrelPage.holdRuns();")
        self.browser.driver.find_element("id", "test-error").click()
        self.browser.wait_for("return !document.getElementById('stop').disabled")
        # The worker's run has shown its steps on the bar meanwhile.
        self.browser.wait_for("return document.getElementById('progress').value > 0")
        self.browser.press_keys("\ue00c")  # Esc
        self.wait_idle()
        separator = before.split(b"\r\n")[-2]
        self.assertEqual(self.output(), STOPPED_REPORT.encode() + separator + b"\r\n" + before)
        # The run again is whole, as zentrel-batch runs it.
        self.js("window.zentrelPage.releaseRuns();")
        self.click("test-error", "test-error")
        after, _ = self.expected()
        self.assertEqual(self.output()[:len(after) - len(before)], after[:len(after) - len(before)])

    def import_in_page_and_batch(self, table, rows):
        """Imports `table` with zentrel-batch into a folder of its own and on
        the page, which then shows its `rows` records; the folder and the
        batch tool's messages."""
        imported = os.path.join(self.folder, "imported")
        done = subprocess.run([SETTINGS.batch, "import", os.path.basename(table), imported],
                              cwd=self.folder, capture_output=True, check=False)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.open()
        self.browser.driver.find_element("id", "file-picker").send_keys(table)
        self.browser.wait_for("return document.getElementById('records')"
                              f".getAttribute('aria-rowcount') === '{rows}'")
        self.wait_idle()
        return imported, done.stderr

    def test_a_csv_table_is_imported_as_zentrel_batch_imports_it(self):
        table = os.path.join(self.folder, "people.csv")
        with open(table, "w", encoding="ascii") as file:
            # A column of more values than codes is binned, its labels the
            # shortest texts of the bounds.
            file.write("age,weight,town,income\n")
            for i in range(120):
                file.write(f"{20 + i % 50},{i * 0.37 + 1e-7 * i},{'north' if i % 3 else 'south'},"
                           f"{'high' if i % 4 else 'low'}\n")
        imported, messages = self.import_in_page_and_batch(table, 120)
        self.assertEqual(messages, b"")
        self.click("classify", "classify")
        output, _ = batch(imported, "classify")
        self.assertEqual(self.output(), output)
        self.click("download-data")
        for name in ("data.txt", "info.txt"):
            with open(os.path.join(imported, "data", name), "rb") as file:
                self.assertEqual(self.download(name), file.read())

    def test_an_imported_tables_note_of_number_bins_is_read_as_zentrel_batch_reads_it(self):
        # Words that look like numbers, which the import notes as no bins:
        # k nearest neighbours compares them for equality, where the labels
        # "1. 1", "2. 2" alone would order them.
        table = os.path.join(self.folder, "levels.arff")
        with open(table, "w", encoding="ascii") as file:
            levels = ",".join(str(level) for level in range(1, 21))
            file.write(f"@relation levels\n@attribute level {{{levels}}}\n"
                       "@attribute class {low,high}\n@data\n")
            for level in range(1, 21):
                file.write(f"{level},{'low' if level <= 10 else 'high'}\n")
        imported, _ = self.import_in_page_and_batch(table, 20)
        self.split("50")
        self.choose_classifier(4)
        self.set_parameter("k", "1", "knn")
        self.click("test-error", "test-error")
        by_note, _ = batch(imported, *self.commands)
        self.assertEqual(self.output(), by_note)
        os.remove(os.path.join(imported, "data", "number-bins.txt"))
        by_labels, _ = batch(imported, *self.commands)
        self.assertNotEqual(by_labels, by_note)

    def test_a_table_that_is_no_survey_says_what_zentrel_batch_says(self):
        table = os.path.join(self.folder, "empty.csv")
        with open(table, "w", encoding="ascii") as file:
            file.write("a,b\n")
        done = subprocess.run([SETTINGS.batch, "import", "empty.csv", "out"], cwd=self.folder,
                              capture_output=True, check=False)
        self.open()
        self.browser.driver.find_element("id", "file-picker").send_keys(table)
        self.browser.wait_for("return document.getElementById('message').open")
        self.assertEqual("zentrel-batch: " + self.js(
            "return document.getElementById('message-text').textContent;") + "\n",
            done.stderr.decode("latin-1"))

    def test_a_data_file_and_codebook_pair_is_loaded(self):
        data = os.path.join(self.folder, "mine.txt")
        info = os.path.join(self.folder, "info.txt")
        with open(os.path.join(SETTINGS.samples, "data.txt"), "rb") as file:
            lines = file.read().split(b"\r\n")[:500]
        with open(data, "wb") as file:
            file.write(b"\r\n".join(lines) + b"\r\n")
        shutil.copy(os.path.join(SETTINGS.samples, "info.txt"), info)
        shutil.copy(data, os.path.join(self.survey, "data", "data.txt"))
        self.open()
        self.browser.driver.find_element("id", "file-picker").send_keys(data + "\n" + info)
        self.browser.wait_for("return document.getElementById('records').getAttribute('aria-rowcount') === '500'")
        self.wait_idle()
        self.click("classify", "classify")
        output, _ = self.expected()
        self.assertEqual(self.output(), output)

    def test_a_codebook_format_error_says_so_and_keeps_the_survey_open(self):
        bad = os.path.join(self.folder, "bad")
        os.makedirs(os.path.join(bad, "data"))
        shutil.copy(os.path.join(SETTINGS.samples, "data.txt"), os.path.join(bad, "data"))
        info = os.path.join(bad, "data", "info.txt")
        with open(info, "wb") as file:
            file.write(b"QUESTIONWITHOUTSPACE\r\n1. a\r\n")
        _, error = batch(bad, "classify")
        self.open()
        self.browser.driver.find_element("id", "file-picker").send_keys(
            os.path.join(bad, "data", "data.txt") + "\n" + info)
        self.browser.wait_for("return document.getElementById('message').open")
        self.assertEqual(self.js("return document.getElementById('message-text').textContent;") + "\n",
                         error.decode("latin-1"))
        self.js("document.querySelector('#message button').click();")
        self.wait_idle()
        self.click("classify", "classify")
        output, _ = self.expected()
        self.assertEqual(self.output(), output)

    def test_a_million_records_keep_a_few_rows_in_the_document(self):
        data = os.path.join(self.folder, "data.txt")
        with open(os.path.join(SETTINGS.samples, "data.txt"), "rb") as file:
            sample = file.read()
        with open(data, "wb") as file:
            for _ in range(1000000 // sample.count(b"\n") + 1):
                file.write(sample)
        info = os.path.join(SETTINGS.samples, "info.txt")
        self.open()
        self.browser.driver.find_element("id", "file-picker").send_keys(data + "\n" + info)
        self.browser.wait_for("return document.getElementById('records')"
                              ".getAttribute('aria-rowcount') === '1000000'", timeout=60)
        while self.js("return document.getElementById('message').open"):
            self.js("document.querySelector('#message button').click();")
        self.wait_idle()
        self.assertEqual(self.js("return document.getElementById('records').getAttribute('aria-rowcount');"),
                         "1000000")
        self.assertLess(self.js("return window.zentrelPage.recordsInDocument();"), 100)
        self.js("document.getElementById('records').focus();")
        self.browser.press_keys("\ue010")  # End
        last = self.js("const rows = document.querySelectorAll('#records-body .record');"
                        "return rows[rows.length - 1].getAttribute('aria-rowindex');")
        self.assertEqual(last, "1000000")

    def test_keys_names_focus_the_live_output_and_a_narrow_screen(self):
        self.open()
        self.js("document.activeElement.blur(); document.getElementById('stop').disabled = false;")
        self.js("document.getElementById('stop').focus();")
        seen = []
        for _ in TAB_ORDER:
            seen.append(self.js("const e = document.activeElement;"
                                 "return e.name === 'classifier' ? 'classifier-' + e.value : e.id;"))
            outline = self.js("return getComputedStyle(document.activeElement).outlineStyle;")
            self.browser.press_keys("\ue004")  # Tab
        self.assertEqual(seen, TAB_ORDER)
        self.assertNotEqual(outline, "none")
        self.assertEqual(self.js("return document.getElementById('output').getAttribute('aria-live');"),
                         "polite")
        unnamed = self.js("""
            return [...document.querySelectorAll('button, input, select, [tabindex]')]
              .filter((e) => !e.closest('[hidden]') && e.type !== 'file' && !e.getAttribute('aria-label')
                && !e.getAttribute('aria-labelledby') && !e.textContent.trim() && !e.labels?.length)
              .map((e) => e.id);""")
        self.assertEqual(unnamed, [])
        # F4 opens the answer's drop-down; the arrows go from row to row.
        self.js("document.getElementById('answer-2').focus();")
        self.browser.press_keys("\ue015")  # Down
        self.assertEqual(self.js("return document.activeElement.id;"), "answer-3")
        # At 400 pixels the grid and the output stand above the records list.
        self.browser.driver.set_window_size(400, 800)
        width = self.js("return window.innerWidth;")
        places = self.js("""
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            return [box('query-grid-box').bottom, box('output').top, box('output').bottom,
                    box('records').top, document.documentElement.scrollWidth];""")
        self.assertLessEqual(places[0], places[1])
        self.assertLessEqual(places[2], places[3])
        self.assertLessEqual(places[4], width)

    def test_a_clock_the_page_cannot_take_is_said(self):
        self.browser.driver.get(self.server.root + "zentrel.html?clock=2023-02-29%2000:00:00.000")
        self.browser.wait_for("return document.getElementById('message').open")
        self.assertIn('The clock "2023-02-29 00:00:00.000" is not a time',
                      self.js("return document.getElementById('message-text').textContent;"))


ZENTREL_READY = "return window.zentrelPage && window.zentrelPage.ready"
VORLIX_READY = "return window.vorlixPage && window.vorlixPage.ready"


class OfflineTest(unittest.TestCase):
    def keep_site(self, server, browser, page, ready):
        """Opens `page` alone in a fresh browser and waits until its service
        worker controls it and has kept every file of the site."""
        browser.driver.get(server.root + page)
        browser.wait_for(ready)
        browser.wait_for("return navigator.serviceWorker.controller !== null || "
                         "(navigator.serviceWorker.ready.then(() => location.reload()), false)",
                         timeout=20)
        browser.wait_for(ready)
        # The browser would offer to install the site.
        self.assertEqual(browser.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})
        browser.wait_for("return window.__kept === true || (caches.open('workbenches-v1')"
                         ".then((c) => c.keys()).then((k) => { window.__kept = k.length >= 13; }), false)",
                         timeout=20)
        server.close()

    def test_the_site_can_be_installed_and_reloads_with_the_server_stopped(self):
        server = page_driver.PageServer(SETTINGS.web_dir)
        browser = page_driver.Browser()
        try:
            self.keep_site(server, browser, "zentrel.html", ZENTREL_READY)
            for page in ("zentrel.html", "index.html", "vorlix.html"):
                browser.driver.get(server.root + page)
                browser.wait_for("return document.readyState === 'complete'")
            browser.driver.get(server.root + "zentrel.html")
            browser.wait_for(ZENTREL_READY)
            browser.driver.find_element("id", "classify").click()
            browser.wait_for("return window.zentrelPage.outputText().startsWith('One nearest')")
        finally:
            browser.close()

    def test_the_plane_page_alone_keeps_the_site_for_offline_use(self):
        server = page_driver.PageServer(SETTINGS.web_dir)
        browser = page_driver.Browser()
        try:
            self.keep_site(server, browser, "vorlix.html", VORLIX_READY)
            browser.driver.get(server.root + "vorlix.html")
            browser.wait_for(VORLIX_READY)
            browser.driver.get(server.root + "zentrel.html")
            browser.wait_for(ZENTREL_READY)
        finally:
            browser.close()


def main():
    return page_driver.run_browser_tests(
        __doc__, SETTINGS, ("zentrel.html", "zentrel.js", "zentrel-worker.js", "zentrel-worker.wasm"))


if __name__ == "__main__":
    sys.exit(main())
