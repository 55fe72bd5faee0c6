#!/usr/bin/env python3
"""Builds the expected 2012-edition reports for the calculation tests:

  fy2012_<case>.qvr / fy2012_<case>_box.txt   wind load and glass (GB50009-2012,
                                              JGJ102-2003, GB/T 7106-2008)
  gj2012_<case>.qvr / gj2012_<case>_box.txt   member checks by the 2012 edition

An independent hand calculation from the code formulas: everything in
double precision (Python floats) without rounding between the steps; the
member steps (1) to (7) are the 2001 hand calculation of gj_generate.py with
the member's own wind load held in single precision. Number texts: "0.000"
is the 15-digit decimal text rounded half away from zero, general text at
most 15 significant digits. Reports are GBK with CR LF; the boxes UTF-8 with
CR LF between lines. Run it from anywhere:

    python3 tests/calc/data/gb2012_generate.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gj_generate as gj  # noqa: E402


def F(x, decimals=3):
    return gj.fixed(x, single=False, decimals=decimals)


def G(x):
    return gj.general(x, single=False)


# GB50009-2012 8.2.1 / 8.6.1: alpha, zG, zmin, I10 (texts as printed)
TERRAIN = {
    "A类": ("0.12", "300", "5", "0.12"),
    "B类": ("0.15", "350", "10", "0.14"),
    "C类": ("0.22", "450", "15", "0.23"),
    "D类": ("0.30", "550", "30", "0.39"),
}

ETA = [(5, 1.00), (10, 0.96), (20, 0.92), (40, 0.84), (60, 0.78), (80, 0.73), (100, 0.68),
       (120, 0.65), (150, 0.61), (200, 0.57), (250, 0.54), (300, 0.52), (350, 0.51), (400, 0.50)]
M = [(0, 0.1250), (0.25, 0.1230), (0.33, 0.1180), (0.40, 0.1115), (0.50, 0.1000), (0.55, 0.0934),
     (0.60, 0.0868), (0.65, 0.0804), (0.70, 0.0742), (0.75, 0.0683), (0.80, 0.0628),
     (0.85, 0.0576), (0.90, 0.0528), (0.95, 0.0483), (1.00, 0.0442)]
MU = [(0, 0.01302), (0.20, 0.01297), (0.25, 0.01282), (0.33, 0.01223), (0.50, 0.01013),
      (0.55, 0.00940), (0.60, 0.00867), (0.65, 0.00796), (0.70, 0.00727), (0.75, 0.00663),
      (0.80, 0.00603), (0.85, 0.00547), (0.90, 0.00496), (0.95, 0.00449), (1.00, 0.00406)]


def interp(table, x):
    if x <= table[0][0]:
        return table[0][1]
    for (x0, y0), (x1, y1) in zip(table, table[1:]):
        if x <= x1:
            return y0 + (x - x0) * (y1 - y0) / (x1 - x0)
    return table[-1][1]


def fg(kind, t):
    row = {"浮法玻璃": (28.0, 24.0, 20.0), "钢化玻璃": (84.0, 72.0, 59.0)}[kind]
    return row[0] if t <= 12 else row[1] if t < 20 else row[2]


def grade(wk):
    w = max(wk, 1.0)
    g = 9 if w >= 5.0 else int((w - 1.0) // 0.5) + 1
    lo = 10 + 5 * (g - 1)
    t = lambda tenths: "%d.%dkPa" % (tenths // 10, tenths % 10)
    return g, ("P3≥" + t(lo) if g == 9 else t(lo) + "≤P3<" + t(lo + 5))


def minimums(wk, c075, c100, lines):
    if c075 and wk < 0.75:
        lines.append("   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!")
        wk = 0.75
    if c100 and wk < 1.0:
        lines.append("   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!")
        wk = 1.0
    return wk


def wind(c):
    """Section 一: returns the lines, the box lines and the wind record."""
    alpha_t, zG_t, zmin_t, I10_t = TERRAIN[c['terrain']]
    alpha, zG, zmin, I10 = float(alpha_t), float(zG_t), float(zmin_t), float(I10_t)
    w0_typed = float(c['pressure']) / 1000
    w0 = max(w0_typed, 0.30)
    Z = float(c['height'])
    z = min(max(Z, zmin), zG)
    muz = 35 ** 0.30 * (z / zG) ** (2 * alpha)
    beta = 1 + 2 * 2.5 * I10 * (z / 10) ** (-alpha)
    musl = float(c['shape'])
    mus = abs(musl) + (0.2 if c['internal'] else 0.0)
    wk0 = beta * muz * mus * w0
    sense = "负压" if musl < 0 else "正压"
    N = str(c['period'])
    L = [
        "基本参数: 基本风压", "", "设计依据：",
        "1.GB 50009-2012  建筑结构荷载规范；",
        "2.JGJ 102-2003  玻璃幕墙工程技术规范；",
        "3.GB/T 7106-2008  建筑外门窗气密、水密、抗风压性能分级及检测方法。", "",
        "一、门窗承受荷载计算:",
        "(1)风荷载标准值计算:",
        "   本设计按" + N + "年一遇风压计算",
        "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)",
        "       Wk=βgz×μz×μsl×Wo" + " " * 25 + "(GB50009-2012 式8.1.1-2)",
        "   Wo: " + N + "年一遇的基本风压:Wo=" + F(w0_typed) + "kN/m^2",
        "       根据现行<<建筑结构荷载规范>>GB50009-2012取定",
    ]
    if w0_typed < 0.30:
        L.append("   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB50009-2012 第8.1.2条)")
    L += [
        "   Z: 计算处标高: " + G(Z) + "m",
        "   地面粗糙度类别: %s, α=%s, zG=%sm, zmin=%sm, I10=%s" % (c['terrain'], alpha_t, zG_t,
                                                             zmin_t, I10_t),
        "   z: 计算高度, z=min(max(Z,zmin),zG)=" + G(z) + "m",
        "   μz: 高度z处的风压高度变化系数(按" + c['terrain'] + "地区计算,GB50009-2012 第8.2.1条):",
        "       μz=35^0.30×(z/zG)^(2α)",
        "         =35^0.30×(" + G(z) + "/" + zG_t + ")^(2×" + alpha_t + ")",
        "         =" + F(muz),
        "   βgz: 高度z处的阵风系数(按" + c['terrain'] + "地区计算,GB50009-2012 第8.6.1条):",
        "       βgz=1+2×g×I10×(z/10)^(-α)",
        "          =1+2×2.5×" + I10_t + "×(" + G(z) + "/10)^(-" + alpha_t + ")",
        "          =" + F(beta),
        "   μsl: 风荷载局部体型系数:μsl=" + c['shape'] + "(" + sense + ")",
    ]
    if c['internal']:
        L += ["   μsi: 内部压力局部体型系数,封闭式建筑取±0.2,按不利方向计入(GB50009-2012 第8.3.5条)",
              "       μs=|μsl|+0.2",
              "         =" + G(abs(musl)) + "+0.2"]
    else:
        L += ["   μsi: 内部压力不计入", "       μs=|μsl|"]
    L += [
        "         =" + F(mus),
        "       Wk=βgz×μz×μs×Wo",
        "         =" + F(beta) + "×" + F(muz) + "×" + F(mus) + "×" + G(w0),
        "         =" + F(wk0) + "kN/m^2(" + sense + ")",
    ]
    wk = minimums(wk0, c['min075'], c['min100'], L)
    g, rng = grade(wk)
    L += [
        "(2)门窗抗风压性能分级:",
        "   校核依据: P3≥Wk(GB/T 7106-2008 表1)",
        "   P3≥Wk=" + F(wk) + "kPa",
        "   门窗抗风压性能分级不低于%d级(%s)" % (g, rng),
    ]
    box = ["风荷载标准值:Wk=" + F(wk) + "kN/m^2(" + sense + ")",
           "抗风压性能分级:不低于%d级(%s)" % (g, rng)]
    rec = dict(beta=beta, muz=muz, musl=musl, shape=c['shape'], w0=w0, internal=c['internal'],
               min075=c['min075'], min100=c['min100'], sense=sense, glass=c['glass'])
    return L, box, wk, rec


def glass(c, wk):
    """Section 二 (JGJ102-2003)."""
    cat = c['glass']
    W, H = float(c['width']), float(c['glass_height'])
    t1, t2 = float(c['t1']), float(c['t2'])
    single = cat == "单片玻璃"
    ins = cat == "中空玻璃"
    a, b = min(W, H), max(W, H)
    r = a / b
    m = interp(M, r)
    mu = interp(MU, r)
    E = 72000.0
    st1, st2, sa, swk = G(t1), G(t2), G(a), F(wk)
    sm = F(m, 4)
    L = ["", "二、玻璃的选用与校核:", "本工程选用玻璃种类为:" + cat,
         "(1) 校核部位玻璃面积:",
         "   B: 玻璃分格宽: " + G(W / 1000) + "m",
         "   H: 玻璃分格高: " + G(H / 1000) + "m",
         "   A: 玻璃板块面积:", "   A=B×H",
         "    =" + F(H / 1000) + "×" + F(W / 1000),
         "    =" + F(W * H / 1e6) + "m^2",
         "(2) 玻璃板块自重(仅供参考,不参与以下校核):",
         "   GAk: 玻璃板块平均自重(不包括铝框)",
         "   玻璃的体积密度:25.6 kN/m^3"]
    if single:
        L += ["   t: 玻璃板块厚度: " + st1 + "mm", "   GAk=25.6×t/1000",
              "      =25.6×" + st1 + "/1000"]
        gak = 25.6 * t1 / 1000
    else:
        L += ["   Bt_W: " + cat + "外侧玻璃厚度: " + st1 + "mm",
              "   Bt_L: " + cat + "内侧玻璃厚度: " + st2 + "mm",
              "   GAk=25.6×(Bt_L+Bt_W)/1000",
              "      =25.6×(" + st1 + "+" + st2 + ")/1000"]
        gak = 25.6 * (t1 + t2) / 1000
    L += ["      =" + F(gak) + "kN/m^2",
          "(3) 玻璃的强度计算:",
          "   校核依据: σ≤fg(JGJ102-2003 第6.1.2条)",
          "   Wk: 风荷载标准值: " + swk + "kN/m^2",
          "   a: 玻璃短边边长: " + sa + "mm",
          "   b: 玻璃长边边长: " + G(b) + "mm",
          "   E: 玻璃的弹性模量: 72000N/mm^2",
          "   m: 玻璃板面跨中弯曲系数,按边长比a/b查JGJ102-2003表6.1.2-1",
          "   a/b=" + sa + "/" + G(b) + "=" + F(r),
          "   m=" + sm,
          "   η: 折减系数,按参数θ查JGJ102-2003表6.1.2-2"]
    s3 = t1 ** 3 + t2 ** 3
    if single:
        panes = [(1, c['outer_type'], t1, wk)]
        L.append("   wk1=Wk=" + swk + "kN/m^2")
    else:
        share = 1.1 if ins else 1.0
        panes = [(1, c['outer_type'], t1, share * wk * t1 ** 3 / s3),
                 (2, c['inner_type'], t2, wk * t2 ** 3 / s3)]
        k = "1.1×" if ins else ""
        L += ["   荷载分配(JGJ102-2003 第" + ("6.1.5" if ins else "6.1.4") + "条):",
              "   wk1=" + k + "Wk×t1^3/(t1^3+t2^3)",
              "      =" + k + swk + "×" + st1 + "^3/(" + st1 + "^3+" + st2 + "^3)",
              "      =" + F(panes[0][3]) + "kN/m^2",
              "   wk2=Wk×t2^3/(t1^3+t2^3)",
              "      =" + swk + "×" + st2 + "^3/(" + st1 + "^3+" + st2 + "^3)",
              "      =" + F(panes[1][3]) + "kN/m^2"]
    box = [""]
    checks = []
    for i, kind, t, w in panes:
        n, st = str(i), G(t)
        label = "玻璃" if single else ("外片玻璃" if i == 1 else "内片玻璃")
        theta = (w / 1000) * a ** 4 / (E * t ** 4)
        eta = interp(ETA, theta)
        sigma = 6 * m * (1.4 * (w / 1000)) * a * a * eta / (t * t)
        f = fg(kind, t)
        ok = sigma <= f
        L += ["   " + label + ": " + kind + ", t" + n + "=" + st + "mm",
              "   θ" + n + "=wk" + n + "×a^4/(E×t" + n + "^4)",
              "     =" + F(w) + "/1000×" + sa + "^4/(72000×" + st + "^4)",
              "     =" + F(theta),
              "   η" + n + "=" + F(eta),
              "   σ" + n + "=6×m×1.4×wk" + n + "×a^2×η" + n + "/t" + n + "^2",
              "     =6×" + sm + "×1.4×" + F(w) + "/1000×" + sa + "^2×" + F(eta) + "/" + st + "^2",
              "     =" + F(sigma) + "N/mm^2",
              "   fg" + n + "=" + F(f) + "N/mm^2(" + kind + ", t" + n + "=" + st + "mm)",
              "   " + F(sigma) + ("N/mm^2≤fg" if ok else "N/mm^2＞fg") + n + "=" + F(f) + "N/mm^2",
              "   " + label + ("的强度满足!" if ok else "的强度不能满足!") + "(JGJ102-2003 式6.1.2-1)"]
        box.append(label + "的强度:σ" + n + "=" + F(sigma) + ("N/mm^2≤fg=" if ok else "N/mm^2＞fg=")
                   + F(f) + ("N/mm^2满足!" if ok else "N/mm^2不能满足!"))
        checks.append(ok)
    L += ["(4) 玻璃的挠度计算:", "   校核依据: df≤a/60(JGJ102-2003 第6.1.3条)", "   te: 玻璃的等效厚度"]
    if single:
        te, ste = t1, st1
        L.append("   te=t=" + st1 + "mm")
    else:
        te = (0.95 if ins else 1.0) * s3 ** (1 / 3)
        ste = F(te)
        k = "0.95×" if ins else ""
        L += ["   te=" + k + "(t1^3+t2^3)^(1/3)(JGJ102-2003 第" + ("6.1.5" if ins else "6.1.4") + "条)",
              "     =" + k + "(" + st1 + "^3+" + st2 + "^3)^(1/3)",
              "     =" + ste + "mm"]
    theta = (wk / 1000) * a ** 4 / (E * te ** 4)
    eta = interp(ETA, theta)
    D = E * te ** 3 / (12 * (1 - 0.2 ** 2))
    df = mu * (wk / 1000) * a ** 4 * eta / D
    lim = a / 60
    ok = df <= lim
    L += ["   θ=Wk×a^4/(E×te^4)",
          "    =" + swk + "/1000×" + sa + "^4/(72000×" + ste + "^4)",
          "    =" + F(theta),
          "   η=" + F(eta),
          "   ν: 玻璃的泊松比: 0.2",
          "   D: 玻璃的刚度(N·mm)",
          "   D=E×te^3/(12×(1-ν^2))",
          "    =72000×" + ste + "^3/(12×(1-0.2^2))",
          "    =" + F(D) + "N·mm",
          "   μ: 挠度系数,按边长比a/b查JGJ102-2003表6.1.3: μ=" + F(mu, 5),
          "   df=μ×Wk×a^4×η/D",
          "     =" + F(mu, 5) + "×" + swk + "/1000×" + sa + "^4×" + F(eta) + "/" + F(D),
          "     =" + F(df) + "mm",
          "   a/60=" + sa + "/60=" + F(lim) + "mm",
          "   " + F(df) + ("mm≤a/60=" if ok else "mm＞a/60=") + F(lim) + "mm",
          ("   玻璃的挠度满足!" if ok else "   玻璃的挠度不能满足!") + "(JGJ102-2003 式6.1.3-1)",
          ""]
    box.append("玻璃的挠度:df=" + F(df) + ("mm≤a/60=" if ok else "mm＞a/60=") + F(lim)
               + ("mm满足!" if ok else "mm不能满足!"))
    return L, box


def wind_glass(c):
    L, box, wk, _ = wind(c)
    gl, gbox = glass(c, wk)
    return L + gl, box + gbox


# --- members -----------------------------------------------------------------

def area_of(w, length, triangular):
    """A unit of width w across a member of length L: the trapezoid
    w(2L - w)/4, or the triangle L^2/4 where the member's load case of the
    unit is triangular (gj_generate: a mullion unit wider than the mullion,
    a transom unit not lower than the transom is long, the lower unit's
    height taken in single precision)."""
    return (True, length * length / 4) if triangular else (False, w * (2 * length - w) / 4)


def member(wc, vertical, dims, cells, rule):
    _, _, _, rec = wind(wc)
    a, b, c = dims
    q = [float(x) / 1000 for x in dims]
    sv = [gj.f32(x) for x in q]
    if vertical:
        Wsk1, Wsk2, Hsk = sv
        length, widths = Hsk, (Wsk1, Wsk2)
        cases = (Wsk1 > Hsk, Wsk2 > Hsk)
        t = [gj.s(x) for x in sv]
        names = [("Wsk1", t[0]), ("Wsk2", t[1])]
        whole_f, whole_v = "Hsk^2/4", t[2] + "^2/4"
        forms = [("Wsk%d×(2×Hsk-Wsk%d)/4" % (i + 1, i + 1),
                  names[i][1] + "×(2×" + t[2] + "-" + names[i][1] + ")/4") for i in range(2)]
    else:
        Wsk1, Hsk, Hsl = sv
        length, widths = Wsk1, (Hsk - Hsl, Hsl)
        cases = (not gj.f32(Hsk - Hsl) < Wsk1, not Wsk1 > Hsl)
        t = [gj.s(x) for x in sv]
        h1 = "(" + t[1] + "-" + t[2] + ")"
        whole_f, whole_v = "Wsk1^2/4", t[0] + "^2/4"
        forms = [("(Hsk-Hsl)×(2×Wsk1-(Hsk-Hsl))/4", h1 + "×(2×" + t[0] + "-" + h1 + ")/4"),
                 ("Hsl×(2×Wsk1-Hsl)/4", t[2] + "×(2×" + t[0] + "-" + t[2] + ")/4")]
    areas = []
    pre = ["   风荷载标准值(GB50009-2012,局部体型系数按受力构件从属面积折减):",
           "   A: 受力构件从属面积(m^2)"]
    for i, w in enumerate(widths):
        whole, A = area_of(w, length, cases[i])
        f, v = (whole_f, whole_v) if whole else forms[i]
        pre += ["   A%d=" % (i + 1) + f, "     =" + v, "     =" + F(A) + "m^2"]
        areas.append(A)
    A = areas[0] + areas[1]
    pre += ["   A=A1+A2", "    =" + F(areas[0]) + "+" + F(areas[1]), "    =" + F(A) + "m^2",
            "   k: 局部体型系数的从属面积折减系数(GB50009-2012 第8.3.4条)"]
    if A <= 1:
        k = 1.0
        pre.append("   A≤1m^2, k=1.000")
    elif A >= 25:
        k = 0.8
        pre.append("   A≥25m^2, k=0.800")
    else:
        k = 1 - 0.2 * math.log10(A) / 1.4
        pre += ["   k=1-0.2×lgA/1.4", "    =1-0.2×lg" + F(A) + "/1.4", "    =" + F(k)]
    mus = abs(rec['musl']) * k + (0.2 if rec['internal'] else 0.0)
    pre.append("   μsl=" + rec['shape'] + "(" + rec['sense'] + ")")
    if rec['internal']:
        pre += ["   μs=|μsl|×k+0.2", "     =" + G(abs(rec['musl'])) + "×" + F(k) + "+0.2"]
    else:
        pre += ["   μs=|μsl|×k", "     =" + G(abs(rec['musl'])) + "×" + F(k)]
    wk0 = rec['beta'] * rec['muz'] * mus * rec['w0']
    pre += ["     =" + F(mus),
            "   Wk=βgz×μz×μs×Wo(GB50009-2012 式8.1.1-2)",
            "     =" + F(rec['beta']) + "×" + F(rec['muz']) + "×" + F(mus) + "×" + G(rec['w0']),
            "     =" + F(wk0) + "kN/m^2"]
    wk = minimums(wk0, rec['min075'], rec['min100'], pre)
    wk_text = "%.9g" % gj.f32(wk)

    fn = gj.vertical if vertical else gj.horizontal
    lines, box, r = fn(wk_text, a, b, c, cells)
    # the 2001 body: the 2012 wind load after the title, the rule's
    # deflection check in place of the two 2001 limits
    if rule == "jgj214":
        n = 150 if rec['glass'] == "中空玻璃" else 100
        basis, name = rec['glass'], "JGJ 214-2010 门窗"
    else:
        lb = cells[0]
        n, basis = (180, "铝合金") if "铝" in lb else (250, "钢材")
        name = "JGJ 102-2003 幕墙"
    limit = length * 1000 / n
    U = r['U']
    ok = not U > limit
    lines = lines[:1] + pre + lines[1:]
    i8 = lines.index("(8)杆件刚度的计算:")
    assert lines[i8 + 1] == "   校核依据:Umax≤[U]=20mm 且 Umax≤L/130"
    lines[i8 + 1] = "   校核依据:Umax≤[U]=L/%d(%s, %s)" % (n, name, basis)
    assert lines[i8 + 5] == "   Du: 杆件最大挠度与其长度比值"
    del lines[i8 + 5]
    iu = lines.index("   U=U1+U2")
    lname = "Hsk" if vertical else "Wsk1"
    ltext = gj.s(length)
    relation = "Umax=" + gj.s(U) + ("mm≤[U]=" if ok else "mm＞[U]=") + F(limit) + "mm"
    verdict = "挠度满足要求!" if ok else "挠度不能满足要求!"
    lines = lines[:iu + 3] + [
        "   [U]=%s×1000/%d" % (lname, n),
        "      =%s×1000/%d" % (ltext, n),
        "      =" + F(limit) + "mm",
        "   " + relation + verdict,
        "",
    ]
    box = ["Wk=" + gj.s(gj.f32(wk)) + "kN/m^2(A=" + F(A) + "m^2)", ""] + box[:-2] + [relation, verdict]
    return lines, box


# --- cases -------------------------------------------------------------------

def wind_case(**kw):
    c = dict(pressure="350", terrain="B类", shape="1.0", height="20", internal=True, min075=True,
             min100=False, period=50, glass="单片玻璃", width="1200", glass_height="1500",
             outer_type="浮法玻璃", inner_type="浮法玻璃", t1="5", t2="5")
    c.update(kw)
    return c


# The cases the tests run; tests/calc/wind_glass_2012_report_test.cpp and
# tests/calc/member_2012_test.cpp give the same inputs.
GLASS_CASES = {
    # B类 at 20 m, windward wall (正压), internal pressure, a single tempered pane
    "single": wind_case(shape="1.0", glass="单片玻璃", outer_type="钢化玻璃", t1="6"),
    # A类 below zmin, Wo below 0.30 raised, side wall (负压) without internal
    # pressure, both minimums: Wk raised to 1.0; laminated float 5 + tempered 6,
    # wider than high; 100-year pressure
    "laminated": wind_case(pressure="250", terrain="A类", shape="-1.0", height="4", internal=False,
                           min100=True, period=100, glass="夹层玻璃", width="2400",
                           glass_height="1600", outer_type="浮法玻璃", inner_type="钢化玻璃",
                           t1="5", t2="6"),
    # D类 above zG, corner strip (负压), insulating float 5 + 6 unit, square:
    # the outer pane fails, the inner pane passes
    "insulating": wind_case(pressure="450", terrain="D类", shape="-1.4", height="600",
                            glass="中空玻璃", width="1500", glass_height="1500", t1="5", t2="6"),
}

STEEL = ["钢型材", "Q235 矩形钢管", "200×100×6", "206000", "215", "2000", "200", "125", "6",
         "120"]
INSULATING_WIND = wind_case(shape="-1.4", glass="中空玻璃")
MEMBER_CASES = {
    # mullion, windows rule with insulating glass (L/150), 1 < A < 25
    "vertical_jgj214": (INSULATING_WIND, True, ("1200", "900", "2400"), gj.ALU, "jgj214"),
    # transom, curtain-wall rule for aluminium (L/180), unit 1 as high as the
    # transom is long (the triangle), A below 1 m^2
    "horizontal_jgj102": (wind_case(shape="1.0", terrain="C类", height="30"), False,
                          ("1000", "1600", "600"), gj.ALU_SLIM, "jgj102"),
    # tall mullion of steel, curtain-wall rule (L/250), A above 25 m^2
    "vertical_steel": (wind_case(shape="-1.4", pressure="550", height="80"), True,
                       ("7500", "7500", "7500"), STEEL, "jgj102"),
    # transom by the windows rule with a single pane (L/100), low wind raised
    # to 1.0 by the minimum
    "horizontal_jgj214_minimum": (wind_case(pressure="300", terrain="D类", shape="1.0", height="10",
                                            internal=False, min100=True), False,
                                  ("1500", "2100", "900"), gj.ALU, "jgj214"),
}


def write(name, lines, box):
    with open(os.path.join(HERE, name + ".qvr"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("gbk"))
    with open(os.path.join(HERE, name + "_box.txt"), "wb") as f:
        f.write("\r\n".join(box).encode("utf-8"))


def main():
    for name, c in GLASS_CASES.items():
        write("fy2012_" + name, *wind_glass(c))
    for name, (wc, vertical, dims, cells, rule) in MEMBER_CASES.items():
        write("gj2012_" + name, *member(wc, vertical, dims, cells, rule))


if __name__ == "__main__":
    main()
