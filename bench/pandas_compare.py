"""The conversions of the benchmark done the way a modeller would script them
with pandas and numpy, timed beside quorvet for the ratio column.

    /usr/bin/python3 pandas_compare.py KIND INPUT...

KIND is urbs, xp, wbnm, rafts or wbnm-many (INPUT is then a folder). The
tables are written in the current folder; they hold the same numbers as
quorvet's, laid out as pandas and numpy lay them out.
"""
import glob
import io
import os
import struct
import sys

import numpy as np
import pandas as pd


def urbs(path):
    with open(path) as f:
        head = [next(f) for _ in range(5)]
    names = head[3].split()
    table = pd.read_csv(path, delim_whitespace=True, skiprows=5, header=None)
    table.columns = ["Time (min)"] + names
    table["Time (min)"] *= 60.0
    table.to_csv(os.path.basename(path) + ".csv", index=False, float_format="%12.3f")


def xp(path):
    data = open(path, "rb").read()
    count = struct.unpack_from("<i", data, 80 + 80 + 12 + 80 + 80 + 20)[0]
    names_at = 80 + 80 + 12 + 80 + 80 + 20 + 4 + 4 + 8
    names = [data[names_at + 16 * i : names_at + 16 * (i + 1)].decode().strip() for i in range(count)]
    steps_at = names_at + 16 * count + 8
    record = np.dtype([("day", "<i4"), ("seconds", "<f8"), ("step", "<f8"), ("q", "<f8", (count,))])
    steps = np.frombuffer(data, dtype=record, offset=steps_at)
    minutes = (steps["day"] - steps["day"][0]) * 1440.0 + steps["seconds"] / 60.0
    table = np.column_stack([minutes, steps["q"].astype(np.float32)])
    np.savetxt(os.path.basename(path) + ".ts1", table, fmt="%12.3f", delimiter=",",
               header="Time (min)  ," + ",".join(names), comments="")


def wbnm(path):
    lines = open(path).read().splitlines()
    total, local, peaks = {}, {}, {}
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("#####START_HYDROGRAPHS_"):
            name = line[23:].strip()
            j = i + 2
            while j < len(lines) and not lines[j].startswith("#"):
                j += 1
            block = pd.read_csv(io.StringIO("\n".join(lines[i + 2 : j])), delim_whitespace=True,
                                header=None)
            block.index = block[0]
            total[name] = block[8]
            local[name] = block[5] + block[6]
            i = j
        elif line.startswith("#####START_PEAK_SUMMARY"):
            j = i + 7
            while j < len(lines) and not lines[j].startswith("#"):
                peaks[lines[j][:12].strip()] = float(lines[j][12:].split()[7])
                j += 1
            i = j
        else:
            i += 1
    stem = os.path.basename(path)[: -len(".out")]
    pd.DataFrame(total).to_csv(stem + "_tot.csv", float_format="%12.3f")
    pd.DataFrame(local).to_csv(stem + "_loc.csv", float_format="%12.3f")
    return peaks


def rafts(path):
    lines = open(path).read().splitlines()
    _, _, n, increment = lines[0].split()
    n, increment = int(n), float(increment)
    per = (n + 4) // 5
    series = {}
    i = 1
    while i < len(lines):
        name = lines[i][10:].rstrip()
        first = lines[i + 1].rstrip()
        width = 20 if len(first) > 80 else 16 if len(first) > 60 else 12
        values = []
        for line in lines[i + 1 : i + 1 + per]:
            values += [float(line[k : k + width] or 0) for k in range(0, 5 * width, width)
                       if line[k : k + width].strip()]
        series[name] = values[:n]
        i += 1 + per
    table = pd.DataFrame(series, index=[increment * (j + 1) for j in range(n)])
    table.to_csv(os.path.basename(path) + ".csv", float_format="%12.3f")


def wbnm_many(folder):
    peaks = {}
    for path in sorted(glob.glob(os.path.join(folder, "*_Meta.out"))):
        for name, q in wbnm(path).items():
            peaks[name] = max(q, peaks.get(name, q))
    pd.Series(peaks, name="Q Peak").to_csv("peak_Q.csv", float_format="%12.3f")


if __name__ == "__main__":
    kind, inputs = sys.argv[1], sys.argv[2:]
    run = {"urbs": urbs, "xp": xp, "wbnm": wbnm, "rafts": rafts, "wbnm-many": wbnm_many}[kind]
    for item in inputs:
        run(item)
