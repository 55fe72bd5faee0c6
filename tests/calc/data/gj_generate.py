#!/usr/bin/env python3
"""Builds the expected member reports gj_<case>.qvr (GBK, CR LF) and the
expected result boxes gj_<case>_box.txt (UTF-8, CR LF between lines, none
after the last) for the member tests.

An independent hand calculation: the single-precision values are rounded
through struct ('<f'), every formula is evaluated in double exactly as the
report writes it, and the number texts follow the report's rules
("0.000": 7/15-digit decimal text rounded half away from zero; general
text: at most 7 significant digits). Run it from anywhere:

    python3 tests/calc/data/gj_generate.py
    python3 tests/calc/data/gj_generate.py --records   # stored values
"""
import os
import struct
import sys
from decimal import Decimal, ROUND_HALF_UP
from fractions import Fraction

HERE = os.path.dirname(os.path.abspath(__file__))


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def f32_step(x, steps):
    bits = struct.unpack('<i', struct.pack('<f', x))[0]
    return struct.unpack('<f', struct.pack('<i', bits + (steps if x > 0 else -steps)))[0]


def f32_text(text):
    """A typed number read in single precision: the exact decimal rounded
    straight to the nearest float, ties to even (not through a double,
    which could round twice)."""
    exact = Fraction(Decimal(text))
    near = f32(float(exact))
    if exact == 0:
        return near
    best = None
    for c in (f32_step(near, -1), near, f32_step(near, 1)):
        err = abs(Fraction(c) - exact)
        even = struct.unpack('<i', struct.pack('<f', c))[0] % 2 == 0
        if best is None or err < best[0] or (err == best[0] and even):
            best = (err, c)
    return best[1]


def fixed(x, single=True, decimals=3, tail=''):
    digits = '%.*g' % (7 if single else 15, x)
    q = Decimal(digits).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP)
    text = format(q, 'f')
    if text.startswith('-') and q == 0:
        text = text[1:]
    return text + tail


def general(x, single=True):
    text = '%.*G' % (7 if single else 15, x)
    return '0' if text == '-0' else text


def half_even(x, n):
    scale = 10.0 ** n
    return round(x * scale) / scale


def s(x):   # single value, "0.000"
    return fixed(x)


def d(x):   # double value, "0.000"
    return fixed(x, single=False)


L130 = f32(1.0 / 130.0)
L4 = fixed(half_even(1.0 / 130.0, 4), single=False, decimals=4)


def profile(cells):
    lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss = cells
    return dict(lb=lb, dh=dh, E=f32_text(E), fa=f32_text(fa), Ix=f32_text(Ix),
                Wx=f32_text(Wx), tau=float(tau), t=f32_text(t), Ss=f32_text(Ss))


def common_middle(lines, box, Mw, Qwk, Qwk_text, p):
    """Steps (3) to (7): appends lines and box blocks, returns W, σ, Q, τ."""
    W = 1000.0 * (Mw * 1.4) / 84.2
    sigma = f32(1000.0 * (Mw * 1.4) / p['Wx'])
    Q = f32(Qwk * 1.4)
    tau = f32(Q * p['Ss'] * 100.0 / p['Ix'] / p['t'])
    lines += [
        "(3)杆件抗弯矩预选值的计算(cm^3)",
        "   W: 杆件抗弯矩预选值(cm^3)",
        "   W=1.4×Mw×10^3/84.2",
        "    =1.4×" + s(Mw) + "×10^3/84.2",
        "    =" + d(W) + "cm^3",
        "(4)选用型材的截面特性:",
        "   选用型材类别:" + p['lb'],
        "   选用型材号: " + p['dh'],
        "   型材强度设计值: fa=" + s(p['fa']) + "N/mm^2",
        "   型材弹性模量: E=" + s(p['E']) + "N/mm^2",
        "   X轴惯性矩: Ix=" + s(p['Ix']) + "cm^4",
        "   X轴抵抗矩: Wx=" + s(p['Wx']) + "cm^3",
        "   型材抗剪强度设计值: τ=" + d(p['tau']) + "N/mm^2",
        "   型材计算校核处壁厚: t=" + s(p['t']) + "mm",
        "   型材截面面积矩: Ss=" + s(p['Ss']) + "cm^3",
        "(5)型材的强度计算:",
        "   校核依据: 1.4Mw/W≤fa=" + s(p['fa']) + "N/mm^2",
        "   σ=1.4×Mw×10^3/Wx",
        "     =1.4×" + s(Mw) + "×10^3/" + s(p['Wx']),
        "     =" + s(sigma) + "N/mm^2",
    ]
    if sigma > p['fa']:
        lines += ["   " + s(sigma) + "＞fa=" + s(p['fa']), "   杆件强度不能满足!"]
        box += ["σ=" + s(sigma) + "＞fa=" + s(p['fa']), "杆件强度不能满足!"]
    else:
        lines += ["   " + s(sigma) + "≤fa=" + s(p['fa']), "   杆件强度满足!"]
        box += ["σ=" + s(sigma) + "≤fa=" + s(p['fa']), "杆件强度满足!"]
    lines += [
        "(6)杆件抗剪计算:",
        "   校核依据: τmax≤[τ]=" + d(p['tau']) + "N/mm^2",
        "   Qwk:风荷载作用下剪力标准值(kN)",
        "   Q:风荷载作用下剪力设计值(kN)",
        "   Q=1.4×Qwk",
        "    =1.4×" + Qwk_text,
        "    =" + s(Q) + "kN",
        "(7)杆件剪应力:",
        "   τ: 杆件剪应力",
        "   Ss: 杆件型材截面面积矩: " + s(p['Ss']) + "cm^3",
        "   Ix: 杆件型材截面惯性矩: " + s(p['Ix']) + "cm^4",
        "   t: 杆件壁厚:" + s(p['t']) + "mm",
        "   τ=Q×Ss×100/Ix/t",
        "     =" + s(Q) + "×" + s(p['Ss']) + "×100/" + s(p['Ix']) + "/" + s(p['t']),
        "     =" + s(tau) + "N/mm^2",
    ]
    if tau <= p['tau']:
        lines += ["   " + s(tau) + "≤" + d(p['tau']) + "N/mm^2", "   杆件抗剪强度可以满足!"]
        box += ["", "τ=" + s(tau) + "≤" + d(p['tau']) + "N/mm^2", "杆件抗剪强度可以满足!"]
    else:
        lines += ["   " + s(tau) + "＞" + d(p['tau']) + "N/mm^2", "   杆件抗剪强度不能满足!"]
        box += ["", "τ=" + s(tau) + "＞" + d(p['tau']) + "N/mm^2", "杆件抗剪强度不能满足!"]
    return dict(W=W, sigma=sigma, Q=Q, tau=tau)


def verdict(lines, box, U, Du):
    Du4 = f32(half_even(Du, 4))
    ratio_ok = Du <= L130
    defl_ok = U <= 20.0
    table = {
        (True, True): ("≤1/130=", "且Umax=", "≤[U]=20mm", "挠度满足要求!"),
        (False, False): ("＞1/130=", "并且Umax=", "＞[U]=20mm", "挠度不能满足要求!"),
        (False, True): ("＞1/130=", "但Umax=", "≤[U]=20mm", "挠度不能满足要求!"),
        (True, False): ("≤1/130=", "但Umax=", "＞[U]=20mm", "挠度不能满足要求!"),
    }
    rel1, conj, rel2, text = table[(ratio_ok, defl_ok)]
    relation = ("Du=" + fixed(Du4, decimals=4) + rel1 + L4 + conj + fixed(U, decimals=2) + rel2)
    lines += ["     =" + fixed(Du4, decimals=4), "   " + relation + text, ""]
    box += ["", relation, text]
    return dict(U=U, Du=Du, Du4=Du4)


def moments_head(L, title, Wk, dims):
    """Step (1) up to the first unit; dims: (caption, double quotient)."""
    L += [
        title,
        "(1)风荷载作用下受力构件弯矩的计算",
        "   Wk:风荷载标准值:" + s(Wk) + "kN/m^2",
        "   Mw:风荷载作用下受力构件的总弯矩标准值(kN·m)",
    ]
    L += [caption + d(q) + "(m)" for caption, q in dims]
    L += [
        "   qsk1:受力构件在第一受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)",
        "   qsk2:受力构件在第二受荷单元作用下风荷载线分布最大荷载集度标准值(kN/m)",
        "   Mw1:受力构件在第一受荷单元作用下的弯矩(kN·m)",
        "   Mw2:受力构件在第二受荷单元作用下的弯矩(kN·m)",
    ]


def moment_sum_and_shears_head(L, u1, u2, Mw):
    L += [
        "   Mw=Mw1+Mw2",
        "     =" + s(u1['Mw']) + "+" + s(u2['Mw']),
        "     =" + s(Mw) + "kN.m",
        "(2)风荷载作用下受力构件剪力的计算(kN)",
        "   Qwk:风荷载作用下剪力标准值(kN)",
        "   Qw1:受力构件在第一受荷单元作用下受到的剪力",
        "   Qw2:受力构件在第二受荷单元作用下受到的剪力",
    ]


def shear_sum(L, u1, u2, Qwk):
    L += ["   Qwk=Qw1+Qw2",
          "      =" + s(u1['Qw']) + "+" + s(u2['Qw']),
          "      =" + s(Qwk) + "kN"]


def deflections_head(L, length_caption, length):
    L += [
        "(8)杆件刚度的计算:",
        "   校核依据:Umax≤[U]=20mm 且 Umax≤L/130",
        "   U:杆件最大挠度(mm)",
        "   U1:受力构件在扇框位置第一受荷单元作用下的最大挠度(mm)",
        "   U2:受力构件在扇框位置第二受荷单元作用下的最大挠度(mm)",
        "   Du: 杆件最大挠度与其长度比值",
        length_caption + s(length) + "m",
    ]


def deflection_sum(L, u1, u2, U, name, length):
    L += [
        "   U=U1+U2",
        "    =" + s(u1['U']) + "+" + s(u2['U']),
        "    =" + s(U),
        "   Du=U/" + name + "/1000",
        "     =" + s(U) + "/" + s(length) + "/1000",
    ]


def vertical(Wk_text, Wsk1_text, Wsk2_text, Hsk_text, cells):
    Wk = f32_text(Wk_text)
    Hsk_q, Wsk1_q, Wsk2_q = float(Hsk_text) / 1000, float(Wsk1_text) / 1000, float(Wsk2_text) / 1000
    Hsk, Wsk1, Wsk2 = f32(Hsk_q), f32(Wsk1_q), f32(Wsk2_q)
    p = profile(cells)
    tri1, tri2 = Wsk1 > Hsk, Wsk2 > Hsk
    L, box = [], []

    def unit(Wsk, tri):
        u = {}
        if tri:
            u['q'] = f32(Wk * Hsk / 2)
            u['Mw'] = f32(Hsk ** 2 * u['q'] / 12)
            u['Qw'] = f32(u['q'] * Hsk / 2 / 2)
            u['U'] = f32(10.0 ** 8 * (Hsk ** 4 * u['q']) / (p['E'] * 120 * p['Ix']))
        else:
            u['q'] = f32(Wk * Wsk / 2)
            u['Ba'] = Ba = f32(Wsk / 2)
            u['Mw'] = f32(Hsk ** 2 * u['q'] * (3 - 4 * Ba ** 2 / Hsk ** 2) / 24)
            u['Qw'] = f32(u['q'] * ((Hsk - 2 * Ba) + Hsk) / 2 / 2)
            u['C'] = f32((25 / 8 - 5 * Ba ** 2 / Hsk ** 2) + 2 * Ba ** 4 / Hsk ** 4)
            u['U'] = f32(10.0 ** 8 * (Hsk ** 4 * u['q']) * u['C'] / (p['E'] * 240 * p['Ix']))
        return u

    u1, u2 = unit(Wsk1, tri1), unit(Wsk2, tri2)
    units = ((1, u1, Wsk1, tri1), (2, u2, Wsk2, tri2))
    Mw = f32(u1['Mw'] + u2['Mw'])
    Qwk = f32(u1['Qw'] + u2['Qw'])
    moments_head(L, "三、门窗竖向受力构件计算:", Wk,
                 [("   Hsk:受力构件受荷单元高:", Hsk_q),
                  ("   Wsk1:受力构件第一受荷单元宽:", Wsk1_q),
                  ("   Wsk2:受力构件第二受荷单元宽:", Wsk2_q)])
    for n, u, Wsk, tri in units:
        if not tri:
            half = "/ 2" if n == 1 else "/2"   # unit 1's value lines: "/ 2"
            L += [
                "   qsk%d=Wk×Wsk%d/2" % (n, n),
                "       =" + s(Wk) + "×" + s(Wsk) + half,
                "       =" + s(u['q']) + "kN/m",
                "   Ba:中间变量,为受荷单元短边的一半(m)",
                "   Ba = Wsk%d/2" % n,
                "      =" + s(Wsk) + half,
                "      =" + s(u['Ba']) + "m",
                "   Mw%d=(qsk%d×Hsk^2)×(3-4×Ba^2/Hsk^2)/24" % (n, n),
                "      =(" + s(u['q']) + "×" + s(Hsk) + "^2)×(3-4×" + s(u['Ba']) + "^2/" + s(Hsk) + "^2)/24",
                "      =" + s(u['Mw']) + "kN·m",
            ]
        elif n == 1:
            L += [
                "   qsk1=Wk×Hsk/ 2",
                "      =" + s(Wk) + "×" + s(Hsk) + "/2",
                "      =" + s(u['q']) + "kN/m",
                "   Mw1=qsk1×Hsk^2/12",
                "      =" + s(u['q']) + "×" + s(Hsk) + "^2/12",
                "      =" + s(u['Mw']) + "kN·m",
            ]
        else:
            L += [
                "   qsk2=Wk×Hsk/2",
                "       =" + s(Wk) + "×" + s(Hsk) + "/2",
                "       =" + s(u['q']) + "kN/m",
                "    Mw2=qsk2×Hsk^2/12",
                "       =" + s(u['q']) + "×" + s(Hsk) + "^2/12",
                "       =" + s(u['Mw']) + "kN·m",
            ]
    moment_sum_and_shears_head(L, u1, u2, Mw)
    for n, u, Wsk, tri in units:
        if not tri:
            L += ["   Qw%d=qsk%d×(Hsk+(Hsk-2×Ba))/2/2" % (n, n),
                  "      =" + s(u['q']) + "×(" + s(Hsk) + "+(" + s(Hsk) + "-2×" + s(u['Ba']) + "))/2/2"]
        else:
            L += ["   Qw%d=qsk%d×Hsk/2/2" % (n, n), "      =" + s(u['q']) + "×" + s(Hsk) + "/2/2"]
        L += ["      =" + s(u['Qw']) + "kN"]
    shear_sum(L, u1, u2, Qwk)
    rec = dict(u1=u1, u2=u2, Mw=Mw, Qwk=Qwk)
    rec.update(common_middle(L, box, Mw, Qwk, s(Qwk), p))
    E, Ix = s(p['E']), s(p['Ix'])
    deflections_head(L, "   Hsk: 杆件长度:", Hsk)
    for n, u, Wsk, tri in units:
        if not tri:
            L += [
                "   qsk%d=Wk×Wsk%d/2" % (n, n),
                "       =" + s(Wk) + "×" + s(Wsk) + "/2",
                "       =" + s(u['q']) + "kN/m",
                "   Ba:中间变量,为受荷单元短边的一半(m)",
                "   Ba = Wsk%d/2" % n,
                "      =" + s(Wsk) + "/2",
                "      =" + s(u['Ba']) + "m",
                "   C=(25/8)-5×(Ba^2/Hsk^2)+2×(Ba^4/Hsk^4)",
                "    =(25/8)-5×(" + s(u['Ba']) + "^2/" + s(Hsk) + "^2)+2×(" + s(u['Ba']) + "^4/" + s(Hsk) + "^4)",
                "    =" + s(u['C']),
                "   U%d=qsk%d×Hsk^4×10^8×C/(240×E×Ix)" % (n, n),
                "     =" + s(u['q']) + "×" + s(Hsk) + "^4×10^8×" + s(u['C']) + "/(240×" + E + "×" + Ix + ")",
            ]
        else:
            L += [
                "   qsk1=Wk×Hsk/ 2" if n == 1 else "   qsk2=Wk*Hsk/ 2",
                "       =" + s(Wk) + "×" + s(Hsk) + "/2",
                "       =" + s(u['q']) + "kN/m",
                "   U%d=qsk%d×Hsk^4×10^8/(120×E×Ix)" % (n, n),
                "     =" + s(u['q']) + "×" + s(Hsk) + "^4×10^8/(120×" + E + "×" + Ix + ")",
            ]
        L += ["     =" + s(u['U']) + "mm"]
    U = f32(u1['U'] + u2['U'])
    Du = f32(U / Hsk / 1000)
    deflection_sum(L, u1, u2, U, "Hsk", Hsk)
    rec.update(verdict(L, box, U, Du))
    return L, box, rec


def horizontal(Wk_text, Wsk_text, Hsk_text, Hsl_text, cells):
    Wk = f32_text(Wk_text)
    Wsk1_q, Hsk_q, Hsl_q = float(Wsk_text) / 1000, float(Hsk_text) / 1000, float(Hsl_text) / 1000
    Wsk1, Hsk, Hsl = f32(Wsk1_q), f32(Hsk_q), f32(Hsl_q)
    p = profile(cells)
    Dh = f32(Hsk - Hsl)
    trap1, trap2 = Dh < Wsk1, Wsk1 > Hsl
    W = Wsk1
    L, box = [], []

    def trapezoid(h):
        u = {}
        u['q'] = f32(h * Wk / 2)
        u['Ba'] = Ba = f32(h / 2)
        u['Mw'] = f32(W ** 2 * u['q'] * (3 - 4 * Ba ** 2 / W ** 2) / 24)
        u['Qw'] = f32((1 - Ba / W) * (W * u['q'] / 2))
        u['C'] = f32(2 * (Ba ** 4 / W ** 4) + (25 / 8 - 5 * (Ba ** 2 / W ** 2)))
        u['U'] = f32(10.0 ** 8 * (W ** 4 * u['q']) * u['C'] / (p['E'] * 240 * p['Ix']))
        return u

    def triangle():
        u = {}
        u['q'] = f32(Wk * W / 2)
        u['Mw'] = f32(W ** 2 * u['q'] / 12)
        u['Qw'] = f32(u['q'] * W / 4)
        u['U'] = f32(10.0 ** 8 * (W ** 4 * u['q']) / (p['E'] * 120 * p['Ix']))
        return u

    u1 = trapezoid(Hsk - Hsl) if trap1 else triangle()
    u2 = trapezoid(Hsl) if trap2 else triangle()
    # Each unit with its height as the formulas name it and with the values.
    units = ((1, u1, trap1, "(Hsk-Hsl)", "(" + s(Hsk) + "-" + s(Hsl) + ")"),
             (2, u2, trap2, "Hsl", s(Hsl)))
    Mw = f32(u1['Mw'] + u2['Mw'])
    Qwk = f32(u1['Qw'] + u2['Qw'])
    moments_head(L, "三、门窗横向受力构件计算:", Wk,
                 [("   Hsk:受力构件受荷单元高:", Hsk_q),
                  ("   Wsk1:受力构件受荷单元宽:", Wsk1_q),
                  ("   Hsl:受力构件第一受荷单元高:", Hsl_q)])
    for n, u, trap, h, hv in units:
        if trap:
            L += [
                "   qsk%d=Wk×%s/2" % (n, h),
                "       =" + s(Wk) + "×" + hv + "/2",
                "       =" + s(u['q']) + "kN/m",
                "   Ba:中间变量,为受荷单元短边的一半(m)",
                "   Ba=%s/2" % h,
                "     =" + hv + "/2",
                "     =" + s(u['Ba']) + "m",
                "   Mw%d=(qsk%d×Wsk1^2)×(3-4×Ba^2/Wsk1^2)/24" % (n, n),
                "      =(" + s(u['q']) + "×" + s(W) + "^2)×(3-4×" + s(u['Ba']) + "^2/" + s(W) + "^2)/24",
            ]
        else:
            L += [
                "   qsk%d=Wk×Wsk1/2" % n,
                "       =" + s(Wk) + "×" + s(W) + "/2",
                "       =" + s(u['q']) + "kN/m",
                "  Mw%d=qsk%d×Wsk1^2/12" % (n, n),
                "      =" + s(u['q']) + "×" + s(W) + "^2/12",
            ]
        L += ["      =" + s(u['Mw']) + "kN·m"]
    moment_sum_and_shears_head(L, u1, u2, Mw)
    for n, u, trap, h, hv in units:
        if trap:
            L += ["   Qw%d=(qsk%d×Wsk1)/2×(1-Ba/Wsk1)" % (n, n),
                  "      =(" + s(u['q']) + "×" + s(W) + ")/2×(1-" + s(u['Ba']) + "/" + s(W) + ")"]
        else:
            L += ["   Qw%d=(qsk%d×Wsk1)/4" % (n, n), "      =(" + s(u['q']) + "×" + s(W) + ")/4"]
        L += ["      =" + s(u['Qw']) + "kN"]
    shear_sum(L, u1, u2, Qwk)
    rec = dict(u1=u1, u2=u2, Mw=Mw, Qwk=Qwk)
    rec.update(common_middle(L, box, Mw, Qwk, general(Qwk), p))
    E, Ix = s(p['E']), s(p['Ix'])
    deflections_head(L, "   Wsk: 杆件长度:", W)
    for n, u, trap, h, hv in units:
        if trap:
            # unit 2's load value line writes Hsl followed by a blank
            load = hv if n == 1 else fixed(Hsl, tail=' ')
            L += [
                "   qsk%d=Wk×%s/2" % (n, h),
                "       =" + s(Wk) + "×" + load + "/2",
                "       =" + s(u['q']) + "kN/m",
                "   Ba:中间变量,为受荷单元短边的一半(m)",
                "   Ba=%s/2" % h,
                "     =" + hv + "/2",
                "     =" + s(u['Ba']) + "m",
                "   C=(25/8)-5×(Ba^2/Wsk1^2)+2×(Ba^4/Wsk1^4)",
                "    =(25/8)-5×(" + s(u['Ba']) + "^2/" + s(W) + "^2)+2×(" + s(u['Ba']) + "^4/" + s(W) + "^4)",
                "    =" + s(u['C']),
                "   U%d=qsk%d×Wsk1^4×10^8×C/(240×E×Ix)" % (n, n),
                "     =" + s(u['q']) + "×" + s(W) + "^4×10^8×" + s(u['C']) + "/(240×" + E + "×" + Ix + ")",
                "     =" + s(u['U']) + "mm",
            ]
        else:
            close = "     =" if n == 1 else "      ="   # unit 2: six blanks
            L += [
                "   qsk%d=Wk×Wsk1/2" % n,
                "       =" + s(Wk) + "×" + s(W) + "/2",
                "       =" + s(u['q']) + "kN/m",
                "   U%d=qsk%d×Wsk1^4×10^8/(120×E×Ix)" % (n, n),
                close + s(u['q']) + "×" + s(W) + "^4×10^8/(120×" + E + "×" + Ix + ")",
                close + s(u['U']) + "mm",
            ]
    U = f32(u1['U'] + u2['U'])
    Du = f32(U / W / 1000)   # deflection over the member's length
    deflection_sum(L, u1, u2, U, "Wsk1", W)
    rec.update(verdict(L, box, U, Du))
    return L, box, rec


# The cases the member tests run; tests/calc/member_report_test.cpp and
# tests/cli/member_test.sh give the same inputs.
ALU = ["铝合金", "60系列", "LC-6001", "70000", "85.5", "45.6", "11.2", "49.6", "1.4", "7.85"]
ALU_SLIM = ["铝合金", "50系列", "LC-5002", "70000", "85.5", "12.3", "3.45", "49.6", "1.2", "2.9"]
WEAK = ["塑钢", "38系列", "SG-38", "70000", "85.5", "1.5", "2.2", "12.5", "1.0", "2.4"]
ALU_DEEP = ["铝合金", "100系列", "LC-10001", "70000", "85.5", "110.4", "26.5", "49.6454999", "2.0",
            "12.5"]
CASES = {
    # vertical, both units trapezoidal
    "vertical_trapezoidal": (vertical, "0.876", "1200", "900", "2400", ALU),
    # vertical, unit 1 wider than the member (triangular), unit 2 trapezoidal
    "vertical_mixed": (vertical, "1.25", "1800", "1200", "1500", ALU_SLIM),
    # vertical, unit 1 trapezoidal, unit 2 wider than the member (triangular)
    "vertical_wide_second": (vertical, "1.5", "900", "2000", "1800", WEAK),
    # horizontal, both units trapezoidal
    "horizontal_trapezoidal": (horizontal, "0.876", "1500", "2100", "900", ALU),
    # horizontal, Hsk - Hsl == Wsk and Wsk == Hsl: both triangular
    "horizontal_triangular": (horizontal, "1.25", "1200", "2400", "1200", ALU_SLIM),
    # horizontal, unit 1 triangular, unit 2 trapezoidal
    "horizontal_mixed": (horizontal, "2.5", "1000", "2400", "600", WEAK),
    # vertical, unit 1 exactly as wide as the member is long (trapezoidal,
    # C = 2); dimensions whose double quotient prints other digits than
    # their single value (3.600 / 3.601, 1.234 / 1.235), W whose double
    # prints 24.510 where its single would print 24.511, [τ] whose double
    # prints 49.645 where a single would print 49.646; U above 20 mm with
    # Du within 1/130
    "vertical_edge": (vertical, "0.5073", "3600.4999", "1234.4999", "3600.4999", ALU_DEEP),
    # horizontal, Hsk - Hsl equal to Wsk in single although the double
    # difference is below it (unit 1 triangular); Hsk and Hsk1 quotients
    # print 1.403 / 0.403 against the single 1.404 / 0.404
    "horizontal_edge": (horizontal, "1.2345", "1000", "1403.49999", "403.49999", ALU),
    # horizontal, both trapezoidal, Hsk - Hsl not a single value: qsk1 from
    # the double difference differs in its last bit from one taken from the
    # single D
    "horizontal_fine": (horizontal, "2.067", "1627", "1863", "460", ALU),
}


def records():
    """The stored values of each case as C++ initialisers for
    tests/calc/member_record_test.cpp (hexadecimal, so exact)."""
    def h(x):
        mantissa, exponent = x.hex().split("p")
        return mantissa.rstrip("0").rstrip(".") + "p" + exponent

    def unit(u):
        return "{" + ", ".join(h(u.get(k, 0.0)) for k in ("q", "Ba", "Mw", "Qw", "C", "U")) + "}"
    for name, (fn, *args) in CASES.items():
        r = fn(*args)[2]
        print('     %s,\n     %s,\n     %s, %s, %s,\n     %s, %s, %s, %s, %s, %s},' % (
            unit(r['u1']), unit(r['u2']), h(r['Mw']), h(r['Qwk']), h(r['W']),
            h(r['sigma']), h(r['Q']), h(r['tau']), h(r['U']), h(r['Du']), h(r['Du4'])))


def main():
    if sys.argv[1:] == ["--records"]:
        records()
        return
    for name, (fn, *args) in CASES.items():
        lines, box, _ = fn(*args)
        with open(os.path.join(HERE, "gj_" + name + ".qvr"), "wb") as f:
            f.write("".join(line + "\r\n" for line in lines).encode("gbk"))
        with open(os.path.join(HERE, "gj_" + name + "_box.txt"), "wb") as f:
            f.write("\r\n".join(box).encode("utf-8"))


if __name__ == "__main__":
    main()
