#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""How well the survey workbench's classifiers learn, against scikit-learn.

On the project's sample survey, the public tables that scripts/fetch-tables
fetches (iris, wine, breast cancer) and two tables written here ("two
classes", "twelve sorted"), each table is imported with `zentrel-batch import` and cross-validated with
`zentrel-batch --seed 1 --param knn.k=5 cv 10`: the six rows (nn, tree, boost,
knn, cart, adaboost) and the majority class. The library's models, each with
its default parameters, are cross-validated on the very same folds:
`survey_folds` prints the fold of each record as the workbench deals them,
and scikit-learn's PredefinedSplit takes those. The library sees the columns
the survey holds, as the table's raw numbers (a column of words one-hot),
where the workbench sees the import's bins; of the sample survey, which is
no table, the answer codes one-hot.

Prints one table of mean test errors; the goals: the best of the six rows
within 3 points of the library's best, and adaboost never worse than the
majority class. A goal missed is marked MISSED; the exit status is 1 only when
a run failed.

  bench/quality_bench.py --batch zentrel-batch --folds survey_folds
                         --tables DIR --work DIR
"""
import argparse
import csv
import os
import random
import shutil
import subprocess
import sys
import warnings

try:
    import numpy
    from sklearn.ensemble import AdaBoostClassifier, RandomForestClassifier
    from sklearn.linear_model import LogisticRegression
    from sklearn.model_selection import PredefinedSplit, cross_val_score
    from sklearn.naive_bayes import GaussianNB
    from sklearn.neighbors import KNeighborsClassifier
    from sklearn.tree import DecisionTreeClassifier
except ImportError as missing:
    print(f"quality_bench: skipped: {missing.name} is not installed for {sys.executable}"
          " (scripts/install-deps --compare installs python3-sklearn)")
    sys.exit(0)

FOLDS = 10
SEED = 1
SAMPLE_SURVEY = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "samples", "survey")
GOAL_POINTS = 3.0
# The workbench's rows in the order `cv` prints them, and their short names.
ROWS = [("One-neighbour", "nn"), ("Classification Tree", "tree"), ("Vorlix", "boost"),
        ("Majority class", "majority"), ("k nearest neighbours", "knn"),
        ("Impurity tree", "cart"), ("Multi-class boosting", "adaboost")]
SIX = ["nn", "tree", "boost", "knn", "cart", "adaboost"]
LIBRARY = [("kNN", lambda: KNeighborsClassifier()),
           ("tree", lambda: DecisionTreeClassifier(random_state=SEED)),
           ("AdaBoost", lambda: AdaBoostClassifier(random_state=SEED)),
           ("forest", lambda: RandomForestClassifier(random_state=SEED)),
           ("logistic", lambda: LogisticRegression()),
           ("Gaussian NB", lambda: GaussianNB())]


def write_two_classes(path):
    """1,000 records of a noisy line through two numbers, and a column of noise."""
    rng = random.Random(2)
    with open(path, "w", newline="") as out:
        out.write("x,y,noise,class\n")
        for _ in range(1000):
            x, y, noise = rng.uniform(0, 10), rng.uniform(0, 10), rng.uniform(0, 10)
            above = y > 0.6 * x + 2 + rng.gauss(0, 1.5)
            out.write(f"{x:.3f},{y:.3f},{noise:.3f},{'above' if above else 'below'}\n")


def write_twelve_sorted(path):
    """1,200 records of twelve classes by one number, written in class order."""
    rng = random.Random(12)
    rows = []
    for _ in range(1200):
        number = rng.uniform(0, 12)
        label = min(11, max(0, int(number + rng.gauss(0, 0.3))))
        rows.append((label, number))
    rows.sort(key=lambda row: row[0])
    with open(path, "w", newline="") as out:
        out.write("number,class\n")
        for label, number in rows:
            out.write(f"{number:.3f},k{label + 1:02d}\n")


def run(command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"quality_bench: {' '.join(command)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def workbench_errors(batch, survey):
    """Mean test error of every row of `zentrel-batch cv`, by short name."""
    text = run([batch, "--dir", survey, "--seed", str(SEED), "--param", "knn.k=5", "cv",
                str(FOLDS)])
    errors = {}
    for line in text.splitlines()[2:]:
        if not line:
            continue
        cells = line.split("\t")
        name = cells[0].removeprefix("* ")
        short = next(short for title, short in ROWS if name.startswith(title))
        errors[short] = float(cells[1].rstrip(" %"))
    return errors


def survey_column_texts(survey):
    """The question texts of the survey's codebook, class first."""
    names = []
    with open(os.path.join(survey, "data", "info.txt"), encoding="latin-1", newline="") as info:
        for line in info.read().splitlines():
            if line.startswith("Q") and " " in line:
                names.append(line.split(" ", 1)[1])
    return names


def survey_columns(survey):
    """The same, the unused questions left out."""
    return [name for name in survey_column_texts(survey) if name != "(unused)"]


def library_features(table, columns):
    """The table's class and the survey's other columns: numbers as they are, words one-hot."""
    with open(table, newline="") as source:
        rows = list(csv.DictReader(source))
    classes = [row[columns[0]] for row in rows]
    features = []
    for name in columns[1:]:
        values = [row[name] for row in rows]
        try:
            features.append([float(value) for value in values])
        except ValueError:
            for word in sorted(set(values)):
                features.append([1.0 if value == word else 0.0 for value in values])
    return numpy.array(features).T, numpy.array(classes)


def survey_features(survey):
    """A survey's own records: the class code, and each used question's codes one-hot
    (a missing answer a code of its own)."""
    with open(os.path.join(survey, "data", "data.txt"), newline="") as data:
        records = [line.split(" ") for line in data.read().splitlines() if line]
    used = [k for k, name in enumerate(survey_column_texts(survey)) if name != "(unused)"]
    classes = [int(record[0]) if record[0] != "NA" else 99 for record in records]
    features = []
    for k in used[1:]:
        values = [record[k] if k < len(record) else "NA" for record in records]
        for code in sorted(set(values)):
            features.append([1.0 if value == code else 0.0 for value in values])
    return numpy.array(features).T, numpy.array(classes)


def library_errors(table, survey, folds_tool, majority):
    if table is None:
        x, y = survey_features(survey)
    else:
        x, y = library_features(table, survey_columns(survey))
    folds = numpy.array([int(line) for line in run([folds_tool, survey, str(FOLDS),
                                                    str(SEED)]).split()])
    if len(folds) != len(y):
        sys.exit(f"quality_bench: {survey} holds {len(folds)} records, {table} {len(y)} rows")
    # The folds are the workbench's when the majority class errs as much on them.
    wrong = []
    for fold in range(FOLDS):
        train, test = y[folds != fold], y[folds == fold]
        labels, counts = numpy.unique(train, return_counts=True)
        # The workbench's majority takes the larger code on a tie: the later label.
        best = labels[len(counts) - 1 - numpy.argmax(counts[::-1])]
        wrong.append(100.0 * numpy.mean(test != best))
    if abs(numpy.mean(wrong) - majority) > 0.001:
        sys.exit(f"quality_bench: the folds of {survey} are not the workbench's: the majority class"
                 f" errs {numpy.mean(wrong):.3f} % on them, {majority:.3f} % in cv")
    split = PredefinedSplit(folds)
    errors = {}
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        for name, model in LIBRARY:
            scores = cross_val_score(model(), x, y, cv=split)
            errors[name] = 100.0 * (1.0 - numpy.mean(scores))
    return errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--batch", required=True, help="the zentrel-batch program")
    parser.add_argument("--folds", required=True, help="the survey_folds program")
    parser.add_argument("--tables", required=True, help="where scripts/fetch-tables put the tables")
    parser.add_argument("--work", required=True, help="a folder for the surveys and made tables")
    arguments = parser.parse_args()
    os.makedirs(arguments.work, exist_ok=True)
    made = {"two classes": os.path.join(arguments.work, "two_classes.csv"),
            "twelve sorted": os.path.join(arguments.work, "twelve_sorted.csv")}
    write_two_classes(made["two classes"])
    write_twelve_sorted(made["twelve sorted"])
    tables = [(name, os.path.join(arguments.tables, file + ".csv"))
              for name, file in [("iris", "iris"), ("wine", "wine"),
                                 ("breast cancer", "breast_cancer")]]
    tables = [(name, path) for name, path in tables if os.path.exists(path)]
    if len(tables) < 3:
        print(f"quality_bench: public tables missing in {arguments.tables}"
              " (scripts/fetch-tables fetches them); the made tables alone")
    tables += list(made.items())
    # The sample survey as it stands: no table to import, the library on its codes.
    sample = os.path.join(arguments.work, "sample_survey")
    os.makedirs(os.path.join(sample, "data"), exist_ok=True)
    for name in ("data.txt", "info.txt"):
        shutil.copy(os.path.join(SAMPLE_SURVEY, name), os.path.join(sample, "data", name))
    tables.insert(0, ("sample survey", None))

    print(f"{FOLDS}-fold cross-validation, seed {SEED}, mean test error; the same folds for both sides.")
    print("Workbench: the import's bins, zentrel-batch --param knn.k=5 cv 10. Library:"
          " scikit-learn's default models on the survey's columns as raw numbers (words and"
          " the sample survey's answer codes one-hot).")
    header = (["table", "majority"] + SIX + ["best"] + [name for name, _ in LIBRARY] +
              ["lib best", "gap", "goal", "adaboost <= majority"])
    lines = [header]
    missed = False
    for name, table in tables:
        survey = os.path.join(arguments.work, name.replace(" ", "_"))
        if table is not None:
            run([arguments.batch, "import", table, survey])
        ours = workbench_errors(arguments.batch, survey)
        theirs = library_errors(table, survey, arguments.folds, ours["majority"])
        best = min(ours[row] for row in SIX)
        library_best = min(theirs.values())
        gap = best - library_best
        within = gap <= GOAL_POINTS
        boosting = ours["adaboost"] <= ours["majority"]
        missed = missed or not within or not boosting
        lines.append([name, f"{ours['majority']:.1f}"] + [f"{ours[row]:.1f}" for row in SIX] +
                     [f"{best:.1f}"] + [f"{theirs[model]:.1f}" for model, _ in LIBRARY] +
                     [f"{library_best:.1f}", f"{gap:+.1f}", "met" if within else "MISSED",
                      "yes" if boosting else "MISSED"])
    widths = [max(len(line[i]) for line in lines) for i in range(len(header))]
    for line in lines:
        print("  ".join(cell.rjust(width) if i else cell.ljust(width)
                        for i, (cell, width) in enumerate(zip(line, widths))))
    print(f"goal: the best of the six within {GOAL_POINTS:g} points of the library's best"
          " (gap = ours - theirs), and adaboost never worse than the majority class:"
          + (" MISSED" if missed else " met on every table"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
