#!/usr/bin/env python3
# SPDX-License-Identifier: BSD-3-Clause
"""Writes the sample survey: the codebook info.txt and the records data.txt.

The respondents are invented. Each one gets an age band, an area, a schooling
level and a hidden earning power; the income class is that earning power cut
into bands, and most later answers (occupation, home, cars, holidays ...) are
drawn from the income class with noise, so the answers carry real information
about the class. Gender, pastime and pet are pure noise.

The output is deterministic: a fixed seed, Python's own Mersenne Twister and
no dependence on the machine. Both files are written the way the workbenches
write text: every line ends with CR LF.

    python3 make_sample_survey.py [--out DIR] [--check]

--check reads the written files back and compares, on a fixed 50% hold-out,
guessing the most common class with a one-neighbour classifier, a 400-node
classification tree and boosting of 10 trees, all following the workbench's
own rules.
"""

import argparse
import bisect
import math
import os
import random

SEED = 20240611
RECORD_COUNT = 3000

# Share of respondents in each income class, lowest class first.
INCOME_SHARES = [0.11, 0.15, 0.16, 0.16, 0.16, 0.14, 0.12]

# (question text, first code, answer labels). Entry 0 is the class.
CODEBOOK = [
    ("YEARLY INCOME OF THE HOUSEHOLD BEFORE TAX", 1, [
        "Less than 15,000",
        "15,000 to 24,999",
        "25,000 to 34,999",
        "35,000 to 49,999",
        "50,000 to 69,999",
        "70,000 to 99,999",
        "100,000 or more"]),
    ("GENDER", 1, ["Woman", "Man", "Other or prefer not to say"]),
    ("AGE GROUP", 1, [
        "18 to 24", "25 to 34", "35 to 44", "45 to 54", "55 to 64",
        "65 to 74", "75 or older"]),
    ("KIND OF AREA YOU LIVE IN", 1, [
        "City centre", "Suburb", "Small town", "Village or countryside"]),
    ("HIGHEST SCHOOLING COMPLETED", 1, [
        "Left school before 16",
        "Some secondary school",
        "Secondary school diploma",
        "Vocational or trade certificate",
        "Bachelor degree",
        "Master degree or doctorate"]),
    ("MAIN OCCUPATION", 1, [
        "Student",
        "Manual worker",
        "Skilled trade",
        "Office or clerical work",
        "Sales or customer service",
        "Professional or technical",
        "Manager or business owner",
        "Retired",
        "Not in paid work"]),
    ("WHERE YOU LIVE", 1, [
        "With parents or relatives",
        "Rented room or shared flat",
        "Rented flat",
        "Rented house",
        "Owned flat",
        "Owned house"]),
    ("CARS IN THE HOUSEHOLD", 0, ["None", "One", "Two", "Three or more"]),
    ("PEOPLE IN THE HOUSEHOLD", 1, [
        "One", "Two", "Three", "Four", "Five", "Six or more"]),
    ("CHILDREN UNDER 16 AT HOME", 0, ["None", "One", "Two", "Three or more"]),
    ("USUAL WAY TO WORK OR STUDY", 1, [
        "Car or motorbike",
        "Bus, tram or train",
        "Bicycle",
        "On foot",
        "Works from home",
        "Does not travel to work or study"]),
    ("HOLIDAYS ABROAD IN THE LAST YEAR", 0, [
        "None", "One", "Two", "Three or more"]),
    ("FAVOURITE PASTIME", 1, [
        "Sport", "Reading", "Music", "Gardening", "Films and series",
        "Cooking", "Board and video games", "Walking and hiking"]),
    ("PET AT HOME", 1, ["Dog", "Cat", "Other pet", "No pet"]),
]

# Chance that an answer is missing, per question 1..13 (the class is always given).
NA_CHANCE = [0.01, 0.015, 0.02, 0.03, 0.025, 0.03, 0.02, 0.015, 0.02, 0.035,
             0.03, 0.04, 0.02]

STUDENT, RETIRED, NOT_WORKING = 1, 8, 9

# Occupation weights per income class for the working population, codes 2..7 and 9.
WORKING_CODES = [2, 3, 4, 5, 6, 7, NOT_WORKING]
WORKING_WEIGHTS = [
    [25, 8, 8, 25, 2, 2, 30],
    [28, 15, 12, 22, 4, 3, 16],
    [22, 22, 20, 18, 8, 4, 6],
    [12, 24, 26, 14, 14, 7, 3],
    [6, 16, 22, 10, 28, 15, 3],
    [3, 8, 12, 6, 40, 28, 3],
    [2, 4, 6, 4, 40, 42, 2],
]

AGE_WEIGHTS = [12, 18, 19, 18, 15, 11, 7]
AGE_EARNING = [-1.1, -0.2, 0.35, 0.5, 0.35, -0.3, -0.7]
AREA_WEIGHTS = [25, 35, 25, 15]
AREA_EARNING = [0.1, 0.3, -0.1, -0.3]


def pick(rng, codes, weights):
    return rng.choices(codes, weights)[0]


def noisy_level(rng, centre, spread, lowest, highest):
    """A rounded normal draw around centre, kept inside lowest..highest."""
    level = round(centre + rng.gauss(0.0, spread))
    return min(highest, max(lowest, level))


def draw_background(rng):
    age = pick(rng, range(1, 8), AGE_WEIGHTS)
    area = pick(rng, range(1, 5), AREA_WEIGHTS)
    ability = rng.gauss(0.0, 1.0)
    schooling = noisy_level(rng, 3.6 + 1.2 * ability - 0.15 * (age - 4), 0.5, 1, 6)
    if age == 1:
        schooling = min(schooling, 5)
    earning = (0.55 * (schooling - 3.6) + AGE_EARNING[age - 1]
               + AREA_EARNING[area - 1] + rng.gauss(0.0, 0.55))
    return {"age": age, "area": area, "schooling": schooling, "earning": earning}


def income_cuts(earnings):
    """Earning values that split the population into the INCOME_SHARES."""
    ordered = sorted(earnings)
    cuts, share = [], 0.0
    for part in INCOME_SHARES[:-1]:
        share += part
        cuts.append(ordered[int(share * len(ordered))])
    return cuts


def draw_occupation(rng, income, age):
    if age == 1 and rng.random() < 0.55:
        return STUDENT
    if age >= 6 and rng.random() < (0.6 if age == 6 else 0.9):
        return RETIRED
    if rng.random() < 0.1:
        return rng.randint(1, 9)
    return pick(rng, WORKING_CODES, WORKING_WEIGHTS[income - 1])


def draw_home(rng, income, age, area):
    if age == 1 and rng.random() < 0.45 - 0.04 * income:
        return 1
    owning = 1.0 / (1.0 + math.exp(2.4 - 0.55 * income - 0.35 * (min(age, 5) - 2)))
    if rng.random() < owning:
        house = 0.3 + 0.08 * income + (0.2 if area >= 3 else 0.0)
        return 6 if rng.random() < house else 5
    return noisy_level(rng, 1.6 + 0.25 * income, 0.6, 2, 4)


def draw_household(rng, age, home):
    partnered = [0.3, 0.6, 0.72, 0.7, 0.65, 0.6, 0.45][age - 1]
    adults = 2 if rng.random() < partnered else 1
    if home == 1:
        adults += 2
    child_mean = [0.1, 0.6, 1.2, 0.9, 0.3, 0.0, 0.0][age - 1]
    children = noisy_level(rng, child_mean, 0.8, 0, 3)
    size = min(6, adults + children + (1 if rng.random() < 0.08 else 0))
    return size, children


def draw_commute(rng, occupation, cars, area):
    if occupation in (RETIRED, NOT_WORKING) and rng.random() < 0.85:
        return 6
    if occupation in (6, 7) and rng.random() < 0.25:
        return 5
    if cars > 0 and rng.random() < 0.45 + 0.15 * area:
        return 1
    return pick(rng, [2, 3, 4], [5, 2, 2] if area <= 2 else [3, 2, 3])


def draw_answers(rng, person, income):
    age, area = person["age"], person["area"]
    occupation = draw_occupation(rng, income, age)
    home = draw_home(rng, income, age, area)
    cars = noisy_level(rng, -0.3 + 0.38 * income + 0.3 * (area - 2), 0.5, 0, 3)
    size, children = draw_household(rng, age, home)
    commute = draw_commute(rng, occupation, cars, area)
    holidays = noisy_level(rng, -0.9 + 0.42 * income, 0.5, 0, 3)
    return [income, pick(rng, [1, 2, 3], [49, 49, 2]), age, area,
            person["schooling"], occupation, home, cars, size, children,
            commute, holidays, rng.randint(1, 8), rng.randint(1, 4)]


def make_records(rng):
    people = [draw_background(rng) for _ in range(RECORD_COUNT)]
    cuts = income_cuts([person["earning"] for person in people])
    records = []
    for person in people:
        income = 1 + bisect.bisect_right(cuts, person["earning"])
        answers = draw_answers(rng, person, income)
        for question, chance in enumerate(NA_CHANCE, start=1):
            if rng.random() < chance:
                answers[question] = None
        records.append(answers)
    return records


def write_codebook(path):
    with open(path, "w", encoding="ascii", newline="\r\n") as out:
        for number, (text, first_code, labels) in enumerate(CODEBOOK, start=1):
            out.write("Q%d %s\n" % (number, text))
            for code, label in enumerate(labels, start=first_code):
                out.write("%d. %s\n" % (code, label))


def write_records(path, records):
    with open(path, "w", encoding="ascii", newline="\r\n") as out:
        for answers in records:
            out.write(" ".join("NA" if a is None else str(a) for a in answers) + "\n")


# ---- --check: read the files back and score the three classifiers ----

NA_CODE = 99
MAX_DATA_TREE = 400
EMPTY = 33
NO_SPLIT = 66
BOOST_ITERATIONS = 10
BOOST_ERROR_BOUND = 0.88
BOOST_FACTOR = 0.88 / (1.0 - 0.88)


def read_answer_lists(path):
    """Answer lists indexed by code, "zeroNotUsed" where a question starts at 1."""
    with open(path, "rb") as source:
        lines = source.read().decode("ascii").split("\r\n")
    lists = []
    for line in lines:
        if not line:
            break
        if line.startswith("Q"):
            lists.append([])
        else:
            if not lists[-1] and not line.startswith("0"):
                lists[-1].append("zeroNotUsed")
            lists[-1].append(line)
    return lists


def read_records(path):
    with open(path, "rb") as source:
        lines = source.read().decode("ascii").split("\r\n")
    records = []
    for line in lines:
        if not line:
            break
        records.append([NA_CODE if f == "NA" else int(f) for f in line.split(" ")])
    return records


def nearest_class(training, query):
    best_score, best_class = -14, None
    for record in training:
        score = 0
        for a, b in zip(record[1:], query[1:]):
            if a != NA_CODE and b != NA_CODE:
                score += 1 if a == b else -1
        if score >= best_score:
            best_score, best_class = score, record[0]
    return best_class


class Tree:
    """The 400-node heap-ordered tree: split by unweighted errors, label by weights."""

    def __init__(self, answer_lists):
        self.lists = answer_lists
        self.classes = len(answer_lists[0])
        self.res = [EMPTY] * MAX_DATA_TREE
        self.var = [0] * MAX_DATA_TREE
        self.point = [0] * MAX_DATA_TREE

    def label(self, sums):
        best = self.classes - 1
        for c in range(self.classes - 1, -1, -1):
            if sums[c] > sums[best]:
                best = c
        return best

    def best_split(self, rows, records, weights, lo, hi):
        best = (1.0, None, -1, NO_SPLIT, NO_SPLIT, 0.0, 0.0)
        n = len(rows)
        for v in range(1, 14):
            if hi[v] - lo[v] < 2:
                continue
            for k in range(lo[v], hi[v]):
                if self.lists[v][k] == "zeroNotUsed":
                    continue
                left_w, right_w = [0.0] * 10, [0.0] * 10
                left_n, right_n = [0] * 10, [0] * 10
                for i in rows:
                    c = records[i][0]
                    if records[i][v] < k:
                        left_w[c] += weights[i]
                        left_n[c] += 1
                    else:
                        right_w[c] += weights[i]
                        right_n[c] += 1
                left, right = self.label(left_w), self.label(right_w)
                n_left = sum(left_n)
                c_left, c_right = left_n[left], right_n[right]
                error = 1.0 - (c_left + c_right) / n if n else 0.0
                if n and error < best[0]:
                    left_error = 1.0 - c_left / n_left if n_left else 0.0
                    right_error = 1.0 - c_right / (n - n_left) if n > n_left else 0.0
                    best = (error, v, k, left, right, left_error, right_error)
        return best

    def grow(self, u, rows, records, weights, lo, hi):
        if 2 * u + 2 >= MAX_DATA_TREE:
            return
        error, v, k, left, right, left_error, right_error = self.best_split(
            rows, records, weights, lo, hi)
        self.res[2 * u + 1], self.res[2 * u + 2] = left, right
        if v is None:
            return
        self.var[u], self.point[u] = v, k
        if error <= 0.0:
            return
        if left_error > 0.25:
            left_hi = hi[:]
            left_hi[v] = min(hi[v], k)
            self.grow(2 * u + 1, [i for i in rows if records[i][v] < k],
                      records, weights, lo, left_hi)
        if right_error > 0.25:
            right_lo = lo[:]
            right_lo[v] = max(lo[v], k)
            self.grow(2 * u + 2, [i for i in rows if records[i][v] >= k],
                      records, weights, right_lo, hi)

    def fit(self, records, weights):
        lo = [0] * 14
        hi = [len(answers) for answers in self.lists]
        self.grow(0, list(range(len(records))), records, weights, lo, hi)
        return self

    def predict(self, record):
        t = 0
        while True:
            child = 2 * t + 2 if record[self.var[t]] >= self.point[t] else 2 * t + 1
            if self.res[child] == EMPTY:
                return self.res[t]
            t = child
            if 2 * t + 2 >= MAX_DATA_TREE:
                return self.res[t]


def boost(answer_lists, training):
    n = len(training)
    weights = [1.0 / n] * n
    ensemble = []
    for _ in range(BOOST_ITERATIONS):
        tree = Tree(answer_lists).fit(training, weights)
        wrong = [tree.predict(r) != r[0] for r in training]
        error = sum(w for w, bad in zip(weights, wrong) if bad) / sum(weights)
        if error >= BOOST_ERROR_BOUND or error == 0.0:
            break
        alpha = math.log((1.0 - error) / error * BOOST_FACTOR)
        ensemble.append((alpha, tree))
        grow = math.exp(alpha)
        weights = [w * grow if bad else w for w, bad in zip(weights, wrong)]
    classes = len(answer_lists[0])

    def vote(record):
        sums = [0.0] * classes
        for alpha, tree in ensemble:
            label = tree.predict(record)
            if label < classes:
                sums[label] += alpha
        return max(range(classes), key=lambda c: (sums[c], c))

    return vote, len(ensemble)


def error_percent(predict, test):
    wrong = sum(1 for record in test if predict(record) != record[0])
    return 100.0 * wrong / len(test)


def check(out_dir):
    answer_lists = read_answer_lists(os.path.join(out_dir, "info.txt"))
    records = read_records(os.path.join(out_dir, "data.txt"))
    held_out = set(random.Random(SEED + 1).sample(range(len(records)), len(records) // 2))
    training = [r for i, r in enumerate(records) if i not in held_out]
    test = [r for i, r in enumerate(records) if i in held_out]

    counts = [sum(1 for r in records if r[0] == c) for c in range(len(answer_lists[0]))]
    missing = sum(r.count(NA_CODE) for r in records)
    print("records %d, class counts %s, missing answers %.2f%%"
          % (len(records), counts[1:], 100.0 * missing / (13 * len(records))))

    train_counts = [sum(1 for r in training if r[0] == c) for c in range(len(counts))]
    majority = max(range(len(counts)), key=lambda c: train_counts[c])
    tree = Tree(answer_lists).fit(training, [1.0] * len(training))
    vote, voters = boost(answer_lists, training)
    print("test error on a 50%% hold-out of %d records:" % len(test))
    print("  most common class   %6.2f%%" % error_percent(lambda r: majority, test))
    print("  one neighbour       %6.2f%%"
          % error_percent(lambda r: nearest_class(training, r), test))
    print("  classification tree %6.2f%%" % error_percent(tree.predict, test))
    print("  boosting (%2d trees) %6.2f%%" % (voters, error_percent(vote, test)))


def main():
    parser = argparse.ArgumentParser(description="Write the sample survey files.")
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--out", default=here, help="folder to write into")
    parser.add_argument("--check", action="store_true",
                        help="score the classifiers on the written files")
    args = parser.parse_args()

    os.makedirs(args.out, exist_ok=True)
    records = make_records(random.Random(SEED))
    write_codebook(os.path.join(args.out, "info.txt"))
    write_records(os.path.join(args.out, "data.txt"), records)
    if args.check:
        check(args.out)


if __name__ == "__main__":
    main()
