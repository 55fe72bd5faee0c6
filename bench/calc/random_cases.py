#!/usr/bin/env python3
"""Seeded random cases through norquill-calc, for comparing two builds.

Runs COUNT wind-glass and member cases (vertical and horizontal, usable and
refused inputs, profiles given cell by cell or as a database row) through
the given norquill-calc and stores, per case, the report file, stdout,
stderr and the exit status under OUT/NNNNN/. Two runs with the same seed
against two builds are compared with `diff -r`:

    random_cases.py --calc /tmp/before/cli/norquill-calc --out /tmp/a
    random_cases.py --calc build/cli/norquill-calc --out /tmp/b
    diff -r /tmp/a /tmp/b && echo same

Or in one step, with --against OTHER_CALC: both builds run the same cases
and the first differing cases are shown.

After these cases come, from a random stream of their own (so that the
cases above stay the same for a seed), two kinds of whole runs:

- OUT/export-NNNNN/: a wind-glass and two member runs into one application
  directory (`--out APP/Temp`), then `export --to` an .odt; stored are each
  step's stdout, stderr and status and the document's text read back
  (content.xml and the page styles of styles.xml: every heading with its
  outline level, paragraph, table row and picture with its style, in order);
- OUT/batch-NNNNN/: a window schedule CSV of a few types of every
  edition, `project import-csv` into a new project (mostly with the
  building's storeys), then `batch`; stored are both steps'
  output, summary.csv and every report file of the batch folder.

--export-share and --batch-share set how many of them (a share of COUNT).

Run by hand; not part of ctest.
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zipfile

TERRAINS = ["A类", "B类", "C类", "D类"]
GLASSES = ["单片玻璃", "中空玻璃", "夹层玻璃"]
PANES = ["浮法玻璃", "钢化玻璃"]
PANES_55001 = ["浮法玻璃", "半钢化玻璃", "钢化玻璃"]
OPENINGS = ["固定", "内平开", "外平开", "推拉", "上悬", "内倒"]
THICKNESSES = ["4", "5", "6", "8", "10", "12"]
ODD_TEXTS = ["", " ", "abc", "1,5", "-0", "0", "1e40", "-1e40", "nan", "inf", "1.2.3",
             "12abc", " 7 ", "+3", "1e-30", "０", "1.5e", "--2", "٣"]


def number(rng, low, high, digits=3):
    """A plain number text in [low, high] with up to `digits` decimals."""
    value = rng.uniform(low, high)
    places = rng.randint(0, digits)
    return f"{value:.{places}f}"


def maybe_odd(rng, text, odd_rate):
    """The text, or with probability odd_rate an odd text or a sign flip."""
    if rng.random() >= odd_rate:
        return text
    if rng.random() < 0.3:
        return "-" + text
    return rng.choice(ODD_TEXTS)


def wind_glass_case(rng, odd):
    args = ["wind-glass",
            "--pressure", maybe_odd(rng, number(rng, 100, 1500, 1), odd),
            "--shape", maybe_odd(rng, number(rng, 0.5, 2.5, 2), odd),
            "--height", maybe_odd(rng, number(rng, 1, 300, 1), odd),
            "--width", maybe_odd(rng, number(rng, 200, 3000, 0), odd),
            "--glass-height", maybe_odd(rng, number(rng, 200, 3500, 0), odd)]
    optional = [
        ("--terrain", lambda: rng.choice(TERRAINS) if rng.random() > odd / 2 else "E类"),
        ("--min075", lambda: rng.choice(["0", "1"])),
        ("--min100", lambda: rng.choice(["0", "1"])),
        ("--glass", lambda: rng.choice(GLASSES) if rng.random() > odd / 2 else "玻璃"),
        ("--outer-type", lambda: rng.choice(PANES) if rng.random() > odd / 2 else "夹丝玻璃"),
        ("--outer-thickness", lambda: maybe_odd(rng, rng.choice(THICKNESSES), odd / 2)),
        ("--inner-thickness", lambda: maybe_odd(rng, rng.choice(THICKNESSES), odd / 2)),
    ]
    for name, make in optional:
        if rng.random() < 0.8:
            args += [name, make()]
    edition = rng.random()
    if edition < 0.3:
        args += ["--edition", "2012"]
        if rng.random() < 0.5:
            args += ["--internal", rng.choice(["0", "1"])]
        if rng.random() < 0.3:
            args += ["--inner-type", rng.choice(PANES)]
    elif edition < 0.45:
        args += ["--edition", "55001"] + factors_55001(rng, odd)
        args += ["--storeys", maybe_odd(rng, str(rng.randint(1, 40)), odd / 2),
                 "--opening", rng.choice(OPENINGS) if rng.random() > odd / 2 else "平移",
                 "--sill", maybe_odd(rng, number(rng, 0, 1500, 0), odd / 2)]
        if rng.random() < 0.3:
            args += ["--inner-type", rng.choice(PANES_55001)]
        if rng.random() < 0.3:
            args += ["--outer-type", rng.choice(PANES_55001)]
    if rng.random() < 0.15:
        args += ["--json"]
    return args, "fy.qvr"


def factors_55001(rng, odd):
    """The options of GB 55001-2021's own factors: the safety class and the
    topography with its factor (at, above and below each floor)."""
    args = []
    if rng.random() < 0.5:
        args += ["--safety-class", rng.choice(["一级", "二级"]) if rng.random() > odd / 2 else "三级"]
    if rng.random() < 0.4:
        topography, floor = rng.choice([("山峰山坡", 1.0), ("山间盆地谷地", 0.75), ("谷口山口", 1.2)])
        eta = rng.choice([floor, floor - 0.05, floor + 0.15, round(rng.uniform(floor, 2.0), 2)])
        args += ["--topography", topography, "--eta", maybe_odd(rng, f"{eta:g}", odd / 2)]
    return args


def profile_cells(rng, odd):
    return ["--lb", rng.choice(["铝合金", "塑钢", "钢"]),
            "--xl", rng.choice(["60系列", "50系列", "6063-T5 矩形管"]),
            "--dh", rng.choice(["LC-6001", "SG-38", "80×50×2.0"]),
            "--E", maybe_odd(rng, rng.choice(["70000", "206000", "2060000"]), odd / 2),
            "--fa", maybe_odd(rng, number(rng, 50, 300, 1), odd / 2),
            "--Ix", maybe_odd(rng, number(rng, 1, 300, 3), odd / 2),
            "--Wx", maybe_odd(rng, number(rng, 1, 60, 3), odd / 2),
            "--tau", maybe_odd(rng, number(rng, 10, 180, 1), odd / 2),
            "--t", maybe_odd(rng, number(rng, 0.8, 6, 2), odd / 2),
            "--Ss", maybe_odd(rng, number(rng, 1, 40, 3), odd / 2)]


def member_case(rng, odd):
    edition = rng.random()
    if edition < 0.3 or edition >= 0.9:
        # The 2012 edition (and GB 55001-2021, by its loads) takes the
        # site's wind options instead of Wk.
        args = ["member", "--edition", "2012" if edition < 0.3 else "55001",
                "--pressure", maybe_odd(rng, number(rng, 100, 1500, 1), odd / 2),
                "--shape", maybe_odd(rng, number(rng, 0.5, 2.5, 2), odd / 2),
                "--height", maybe_odd(rng, number(rng, 1, 300, 1), odd / 2)]
        for name, values in [("--terrain", TERRAINS), ("--glass", GLASSES),
                             ("--limit", ["jgj214", "jgj102"]), ("--internal", ["0", "1"]),
                             ("--min075", ["0", "1"]), ("--min100", ["0", "1"])]:
            if rng.random() < 0.5:
                args += [name, rng.choice(values)]
        if edition >= 0.9:
            args += factors_55001(rng, odd)
    else:
        args = ["member", "--wk", maybe_odd(rng, number(rng, 0.3, 5, 3), odd / 2)]
    if rng.random() < 0.15:
        args += ["--json"]
    # Widths below and above the length, and equal ones, for both load shapes.
    length = number(rng, 300, 4000, 0)
    def dim():
        pick = rng.random()
        if pick < 0.15:
            return length
        if pick < 0.25:
            return str(int(float(length)) * 2)
        return number(rng, 100, 4500, 0)
    if rng.random() < 0.5:
        args += ["--vertical", "--wsk1", maybe_odd(rng, dim(), odd),
                 "--wsk2", maybe_odd(rng, dim(), odd), "--hsk", maybe_odd(rng, length, odd)]
    else:
        hsk = dim()
        hsl = number(rng, 0, float(hsk) if rng.random() < 0.8 else 5000, 0)
        if rng.random() < 0.1:
            hsl = hsk
        args += ["--horizontal", "--wsk", maybe_odd(rng, length, odd),
                 "--hsk", maybe_odd(rng, hsk, odd), "--hsk1", maybe_odd(rng, hsl, odd)]
    if rng.random() < 0.25:
        args += ["--profile-id", str(rng.randint(0, 12))]
    else:
        args += profile_cells(rng, odd)
    return args, "gj.qvr"


def make_cases(seed, count, odd):
    rng = random.Random(seed)
    cases = []
    for _ in range(count):
        make = wind_glass_case if rng.random() < 0.5 else member_case
        cases.append(make(rng, odd))
    return cases


# The whole runs: a design run with its 计算书, and a project batch.

PROJECT_OPTIONS = [("--project-name", ["某住宅小区1#楼", "办公楼A座", "幕墙&门窗<二期>"]),
                   ("--site", ["北京市朝阳区", "上海市浦东新区"]),
                   ("--client", ["某开发公司", ""]),
                   ("--designer", ["张三"]), ("--checker", ["李四"]), ("--approver", ["王五"])]
# A fixed cover date: an empty one would be the day of the run.
COVER_DATE = "2026年12月1日"


def without_json(args):
    return [a for a in args if a != "--json"]


def export_case(rng, odd):
    """The steps of one design run into APP/Temp, and the export's options."""
    wind, _ = wind_glass_case(rng, odd)
    steps = [without_json(wind)]
    for _ in range(rng.choice([0, 1, 2, 2, 2, 3])):
        member, _ = member_case(rng, odd)
        steps.append(without_json(member))
    # Now and then a member check made before the wind-glass run (stale in
    # the document).
    if len(steps) > 1 and rng.random() < 0.15:
        steps.insert(0, steps.pop(rng.randrange(1, len(steps))))
    export = ["--date", COVER_DATE]
    for name, values in PROJECT_OPTIONS:
        if rng.random() < 0.4:
            export += [name, rng.choice(values)]
    return {"kind": "export", "steps": steps, "export": export}


SCHEDULE_ODD_TEXTS = ["", "abc", "-1", "0", "1,5", "1e40", " 7 "]
SCHEDULE_NAMES = ["推拉窗", "平开窗", "阳台门", "固定窗", "幕墙单元"]
REGIONS = ["北京", "上海", "重庆", "天津"]
# The windows' labels that a schedule may use in place of the option names.
SCHEDULE_LABELS = {"id": "编号", "name": "名称", "count": "数量", "region": "地区选择",
                   "pressure": "基本风压", "terrain": "地面类型", "shape": "体型系数",
                   "height": "计算处标高", "glass": "玻璃类别", "width": "玻璃宽",
                   "glass-height": "玻璃高", "outer-thickness": "外片玻璃厚度",
                   "inner-thickness": "内片玻璃厚度", "v-wsk1": "竖向Wsk1",
                   "v-wsk2": "竖向Wsk2", "v-hsk": "竖向Hsk", "v-profile-id": "竖向序号"}


def schedule_cell(rng, text, odd):
    return rng.choice(SCHEDULE_ODD_TEXTS) if rng.random() < odd else text


def schedule_type(rng, index, odd):
    # An empty edition is the new project's: GB 55001-2021.
    edition = rng.choice(["", "", "2001", "2012", "55001"])
    row = {"id": f"C{index + 1}" if rng.random() > odd * 10 else rng.choice(["C1", "M/1", ""]),
           "name": rng.choice(SCHEDULE_NAMES), "count": str(rng.randint(1, 60)),
           "edition": edition}
    if edition in ("", "55001") and rng.random() < 0.9:
        row["opening"] = rng.choice(OPENINGS)
        row["sill"] = schedule_cell(rng, number(rng, 0, 1200, 0), odd)
    if rng.random() < 0.3:
        row["region"] = rng.choice(REGIONS) if rng.random() > odd * 10 else "不存在的地区"
        if rng.random() < 0.5:
            row["pressure"] = ""
    if "pressure" not in row:
        row["pressure"] = schedule_cell(rng, number(rng, 200, 1200, 0), odd)
    shape = number(rng, 0.8, 2.0, 1)
    if edition == "2012" and rng.random() < 0.4:
        shape = "-" + shape
    row.update({"terrain": rng.choice(TERRAINS), "shape": schedule_cell(rng, shape, odd),
                "height": schedule_cell(rng, number(rng, 2, 150, 1), odd),
                "glass": rng.choice(GLASSES),
                "width": schedule_cell(rng, number(rng, 400, 2400, 0), odd),
                "glass-height": schedule_cell(rng, number(rng, 400, 3000, 0), odd),
                "outer-thickness": rng.choice(THICKNESSES),
                "inner-thickness": rng.choice(THICKNESSES)})
    if edition == "2012" and rng.random() < 0.5:
        row["internal"] = rng.choice(["0", "1"])
    if rng.random() < 0.7:
        length = number(rng, 600, 3500, 0)
        row.update({"v-wsk1": schedule_cell(rng, number(rng, 300, 2000, 0), odd),
                    "v-wsk2": number(rng, 0, 2000, 0), "v-hsk": length})
        if rng.random() < 0.7:
            row["v-profile-id"] = str(rng.randint(1, 12))
        else:
            cells = profile_cells(rng, odd)
            row.update({f"v-{cells[k][2:]}": cells[k + 1] for k in range(0, len(cells), 2)})
        if edition == "2012" and rng.random() < 0.5:
            row["v-limit"] = rng.choice(["jgj214", "jgj102"])
    if rng.random() < 0.5:
        hsk = number(rng, 600, 3000, 0)
        row.update({"h-wsk": number(rng, 500, 2500, 0), "h-hsk": hsk,
                    "h-hsk1": number(rng, 0, float(hsk), 0),
                    "h-profile-id": schedule_cell(rng, str(rng.randint(1, 12)), odd)})
    return row


def csv_text(cells):
    def quote(cell):
        if any(c in cell for c in ',"\n'):
            return '"' + cell.replace('"', '""') + '"'
        return cell
    return ",".join(quote(c) for c in cells)


def batch_case(rng, odd):
    """A window schedule of a few types and the batch's options."""
    rows = [schedule_type(rng, i, odd) for i in range(rng.randint(1, 5))]
    columns = []
    for row in rows:
        columns += [c for c in row if c not in columns]
    labels = rng.random() < 0.3
    header = [SCHEDULE_LABELS.get(c, c) if labels else c for c in columns]
    lines = [csv_text(header)] + [csv_text([row.get(c, "") for c in columns]) for row in rows]
    text = "\r\n".join(lines) + "\r\n"
    encoding = "gbk" if rng.random() < 0.2 else "utf-8"
    return {"kind": "batch", "schedule": text, "encoding": encoding,
            "json": rng.random() < 0.3,
            "storeys": str(rng.randint(1, 40)) if rng.random() < 0.9 else None}


def make_whole_runs(seed, count, odd, export_share, batch_share):
    # A stream of its own: the cases of make_cases stay those of the seed.
    rng = random.Random(f"{seed}/whole-runs")
    # Mostly usable inputs: a schedule of many cells with one bad is refused
    # as a whole.
    runs = [export_case(rng, odd / 4) for _ in range(round(count * export_share))]
    runs += [batch_case(rng, odd / 40) for _ in range(round(count * batch_share))]
    return runs


def store_run(folder, name, done):
    with open(os.path.join(folder, f"{name}.stdout"), "wb") as f:
        f.write(done.stdout)
    with open(os.path.join(folder, f"{name}.stderr"), "wb") as f:
        f.write(done.stderr)
    with open(os.path.join(folder, f"{name}.status"), "w") as f:
        f.write(f"{done.returncode}\n")


def run_in(calc, work, data_home, args):
    """norquill-calc ARGS in the folder WORK (all paths relative to it, so
    that messages naming a file are the same in every run)."""
    env = dict(os.environ, XDG_DATA_HOME=data_home, LC_ALL="C.UTF-8")
    return subprocess.run([calc] + args, cwd=work, env=env, stdin=subprocess.DEVNULL,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=120)


ODF_NS = {
    "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0",
    "table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "style": "urn:oasis:names:tc:opendocument:xmlns:style:1.0",
    "draw": "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0",
    "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
    "xlink": "http://www.w3.org/1999/xlink",
}


def odf(name):
    prefix, local = name.split(":")
    return f"{{{ODF_NS[prefix]}}}{local}"


def local_name(tag):
    for prefix, uri in ODF_NS.items():
        if tag.startswith(f"{{{uri}}}"):
            return f"{prefix}:{tag[len(uri) + 2:]}"
    return tag


def style_names(root):
    """Automatic style name -> its parent style and properties, so that a
    renumbering of the automatic styles reads back the same."""
    names = {}
    for style in root.iter(odf("style:style")):
        name = style.get(odf("style:name"))
        parent = style.get(odf("style:parent-style-name"), "")
        props = []
        for child in style:
            props += [f"{local_name(k)}={v}" for k, v in sorted(child.attrib.items())]
        names[name] = parent + ("{" + ";".join(props) + "}" if props else "")
    return names


def inline_text(element):
    """The text of a paragraph: spaces, tabs and line breaks spelled out."""
    out = [element.text or ""]
    for child in element:
        tag = local_name(child.tag)
        if tag == "text:s":
            out.append(" " * int(child.get(odf("text:c"), "1")))
        elif tag == "text:tab":
            out.append("\t")
        elif tag == "text:line-break":
            out.append("\n")
        elif tag == "draw:frame":
            out.append("[picture]")
        else:
            out.append(inline_text(child))
        out.append(child.tail or "")
    return "".join(out)


def block_lines(element, styles, out):
    for child in element:
        tag = local_name(child.tag)
        style = styles.get(child.get(odf("text:style-name"), ""),
                           child.get(odf("text:style-name"), ""))
        if tag == "text:h":
            level = child.get(odf("text:outline-level"), "")
            out.append(f"H{level} [{style}] {inline_text(child)}")
        elif tag == "text:p":
            pictures = [f.get(odf("draw:name"), "") for f in child.iter(odf("draw:frame"))]
            line = f"P [{style}] {inline_text(child)}"
            out.append(line + (f" pictures={len(pictures)}" if pictures else ""))
        elif tag == "table:table-row":
            cells = []
            for cell in child:
                parts = []
                block_lines(cell, styles, parts)
                cells.append(" / ".join(parts))
            out.append("ROW " + " | ".join(cells))
        elif tag in ("text:section", "table:table", "table:table-header-rows",
                     "table:table-rows", "text:list", "text:list-item", "office:text",
                     "office:body", "style:header", "style:footer", "style:master-page",
                     "office:master-styles"):
            if tag in ("text:section", "table:table", "style:header", "style:footer"):
                out.append(f"<{tag} {style}>".replace(" >", ">"))
            block_lines(child, styles, out)
        elif tag == "text:table-of-content":
            out.append("<text:table-of-content>")


def document_text(odt_path):
    """The text of an .odt read back: the body of content.xml, then the
    page header and footer of styles.xml."""
    out = []
    with zipfile.ZipFile(odt_path) as z:
        for part, path in (("content.xml", ".//office:body"),
                           ("styles.xml", ".//office:master-styles")):
            root = ET.fromstring(z.read(part))
            styles = style_names(root)
            out.append(f"== {part}")
            for element in root.findall(path, ODF_NS):
                block_lines(element, styles, out)
    return "\n".join(out) + "\n"


def run_export(calc, folder, work, data_home, run):
    os.makedirs(os.path.join(work, "app", "Temp"))
    for k, step in enumerate(run["steps"]):
        args = [step[0], "--out", "app/Temp"] + step[1:]
        with open(os.path.join(folder, f"step{k}.args"), "w", encoding="utf-8") as f:
            f.write("\n".join(args) + "\n")
        store_run(folder, f"step{k}", run_in(calc, work, data_home, args))
    args = ["export", "--appdir", "app", "--to", "document.odt"] + run["export"]
    with open(os.path.join(folder, "export.args"), "w", encoding="utf-8") as f:
        f.write("\n".join(args) + "\n")
    store_run(folder, "export", run_in(calc, work, data_home, args))
    document = os.path.join(work, "document.odt")
    if os.path.exists(document):
        try:
            text = document_text(document)
        except (zipfile.BadZipFile, ET.ParseError, KeyError) as e:
            text = f"unreadable document: {e}\n"
        with open(os.path.join(folder, "document.txt"), "w", encoding="utf-8") as f:
            f.write(text)


def run_batch(calc, folder, work, data_home, run):
    with open(os.path.join(folder, "schedule.csv"), "w", encoding="utf-8") as f:
        f.write(run["schedule"])
    with open(os.path.join(work, "门窗表.csv"), "wb") as f:
        f.write(run["schedule"].encode(run["encoding"], errors="replace"))
    storeys = ["--storeys", run["storeys"]] if run["storeys"] else []
    store_run(folder, "import", run_in(calc, work, data_home,
                                       ["project", "import-csv", "楼1.nqp", "门窗表.csv"] + storeys))
    args = ["batch", "楼1.nqp", "--out", "计算书"] + (["--json"] if run["json"] else [])
    store_run(folder, "batch", run_in(calc, work, data_home, args))
    written = os.path.join(work, "计算书")
    listing = []
    for dirpath, _, files in sorted(os.walk(written)):
        for name in sorted(files):
            path = os.path.join(dirpath, name)
            relative = os.path.relpath(path, written)
            listing.append(relative)
            target = os.path.join(folder, "out", relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            shutil.copyfile(path, target)
    with open(os.path.join(folder, "files"), "w", encoding="utf-8") as f:
        f.write("".join(line + "\n" for line in sorted(listing)))


def run_whole(calc, out_root, data_home, index, run):
    folder = os.path.join(out_root, f"{run['kind']}-{index:05d}")
    os.makedirs(folder, exist_ok=True)
    work = tempfile.mkdtemp(prefix="run-", dir=out_root)
    try:
        (run_export if run["kind"] == "export" else run_batch)(calc, folder, work, data_home, run)
    finally:
        shutil.rmtree(work)


def run_case(calc, out_root, data_home, index, case):
    args, report = case
    folder = os.path.join(out_root, f"{index:05d}")
    os.makedirs(folder, exist_ok=True)
    work = tempfile.mkdtemp(prefix="case-", dir=out_root)
    env = dict(os.environ, XDG_DATA_HOME=data_home, LC_ALL="C.UTF-8")
    done = subprocess.run([calc, args[0], "--out", work] + args[1:], env=env,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
    with open(os.path.join(folder, "args"), "w", encoding="utf-8") as f:
        f.write("\n".join(args) + "\n")
    with open(os.path.join(folder, "stdout"), "wb") as f:
        f.write(done.stdout)
    with open(os.path.join(folder, "stderr"), "wb") as f:
        f.write(done.stderr)
    with open(os.path.join(folder, "status"), "w") as f:
        f.write(f"{done.returncode}\n")
    written = os.path.join(work, report)
    if os.path.exists(written):
        shutil.move(written, os.path.join(folder, report))
    shutil.rmtree(work)


def run_all(calc, out_root, cases, whole_runs, jobs):
    os.makedirs(out_root, exist_ok=True)
    # One application directory (and so one shipped database) per run.
    data_home = tempfile.mkdtemp(prefix="xdg-")
    try:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            futures = [pool.submit(run_case, calc, out_root, data_home, i, case)
                       for i, case in enumerate(cases)]
            futures += [pool.submit(run_whole, calc, out_root, data_home,
                                    sum(r["kind"] == run["kind"] for r in whole_runs[:i]), run)
                        for i, run in enumerate(whole_runs)]
            for future in futures:
                future.result()
    finally:
        shutil.rmtree(data_home)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--calc", required=True, help="path of norquill-calc")
    parser.add_argument("--out", required=True, help="folder for the case results")
    parser.add_argument("--against", help="a second norquill-calc to compare with")
    parser.add_argument("--seed", type=int, default=20261220)
    parser.add_argument("--count", type=int, default=4000)
    parser.add_argument("--odd", type=float, default=0.08,
                        help="share of boxes given an odd text (default 0.08)")
    parser.add_argument("--export-share", type=float, default=0.05,
                        help="design runs exported to a document, as a share of COUNT "
                             "(default 0.05)")
    parser.add_argument("--batch-share", type=float, default=0.025,
                        help="project batches, as a share of COUNT (default 0.025)")
    parser.add_argument("--jobs", type=int, default=4)
    opts = parser.parse_args()
    # The whole runs start norquill-calc in a folder of their own.
    opts.calc = os.path.abspath(opts.calc)
    if opts.against:
        opts.against = os.path.abspath(opts.against)

    cases = make_cases(opts.seed, opts.count, opts.odd)
    whole_runs = make_whole_runs(opts.seed, opts.count, opts.odd, opts.export_share,
                                 opts.batch_share)
    # The database row cases need the shipped database created once first.
    first = os.path.join(opts.out, "a" if opts.against else "")
    run_all(opts.calc, first, cases, whole_runs, opts.jobs)
    statuses = [open(os.path.join(first, f"{i:05d}", "status")).read().strip()
                for i in range(len(cases))]
    summary = {s: statuses.count(s) for s in sorted(set(statuses))}
    print(f"{len(cases)} cases, exit statuses: {summary}")
    for kind, last in (("export", "export"), ("batch", "batch")):
        folders = sorted(d for d in os.listdir(first) if d.startswith(kind + "-"))
        if folders:
            ends = [open(os.path.join(first, d, f"{last}.status")).read().strip()
                    for d in folders]
            print(f"{len(folders)} {kind} runs, exit statuses: "
                  f"{ {s: ends.count(s) for s in sorted(set(ends))} }")
    if not opts.against:
        return 0
    second = os.path.join(opts.out, "b")
    run_all(opts.against, second, cases, whole_runs, opts.jobs)
    diff = subprocess.run(["diff", "-rq", first, second], stdout=subprocess.PIPE, text=True)
    if diff.returncode == 0:
        print("no difference")
        return 0
    lines = diff.stdout.splitlines()
    print(f"{len(lines)} differing files; the first:")
    for line in lines[:10]:
        print("  " + line)
    return 1


if __name__ == "__main__":
    sys.exit(main())
