#!/usr/bin/env python3
"""Builds the expected GB 55001-2021 reports for the calculation tests:

  fy55001_<case>.qvr / fy55001_<case>_box.txt   wind load, glass and the
                                                safety-glass rules
  gj55001_<case>.qvr / gj55001_<case>_box.txt   member checks

An independent hand calculation from the code formulas, in double precision
like gb2012_generate.py (whose number texts, tables and 2001 member steps it
takes): the loads of GB50009-2012 with βgz = max(8.6.1, 1 + 0.7/√μz), the
terrain factor η and Wo ≥ 0.30; the strength checks with γ0 and γw = 1.5.
Run it from anywhere:

    python3 tests/calc/data/gb55001_generate.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gb2012_generate as g12  # noqa: E402
import gj_generate as gj  # noqa: E402

F, G = g12.F, g12.G
GAMMA0 = {"一级": (1.1, "1.1"), "二级": (1.0, "1.0")}
FLOOR = {"平坦": "1.0", "山峰山坡": "1.0", "山间盆地谷地": "0.75", "谷口山口": "1.20"}
STRENGTH = {"浮法玻璃": (28.0, 24.0, 20.0), "半钢化玻璃": (56.0, 48.0, 40.0),
            "钢化玻璃": (84.0, 72.0, 59.0)}
OUTWARDS = {"外平开", "上悬"}


def minimums(wk, c075, c100, lines):
    """The minimum boxes, each line naming its basis."""
    if c075 and wk < 0.75:
        lines.append("   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!(本程序第一版的规定, 非规范条文)")
        wk = 0.75
    if c100 and wk < 1.0:
        lines.append("   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!(JGJ 102-2003 第5.3.2条对幕墙的规定)")
        wk = 1.0
    return wk


def fg(kind, t):
    row = STRENGTH[kind]
    return row[0] if t <= 12 else row[1] if t <= 19 else row[2]


def eta_of(c):
    if c['topography'] == "平坦":
        return 1.0, "1.0"
    return float(c['eta']), G(float(c['eta']))


def wind(c):
    alpha_t, zG_t, zmin_t, I10_t = g12.TERRAIN[c['terrain']]
    alpha, zG, zmin, I10 = float(alpha_t), float(zG_t), float(zmin_t), float(I10_t)
    w0_typed = float(c['pressure']) / 1000
    w0 = max(w0_typed, 0.30)
    Z = float(c['height'])
    z = min(max(Z, zmin), zG)
    muz = 35 ** 0.30 * (z / zG) ** (2 * alpha)
    table = 1 + 2 * 2.5 * I10 * (z / 10) ** (-alpha)
    floor = 1 + 0.7 / math.sqrt(muz)
    beta = floor if floor > table else table
    eta, eta_t = eta_of(c)
    musl = float(c['shape'])
    mus = abs(musl) + (0.2 if c['internal'] else 0.0)
    wk0 = beta * muz * eta * mus * w0
    sense = "负压" if musl < 0 else "正压"
    g0, g0_t = GAMMA0[c['safety']]
    N = str(c['period'])
    if F(table) != F(floor):
        which = "(下限βgz2控制)" if floor > table else "(βgz1控制)"
    else:
        which = "(βgz1与βgz2相等)"
    L = [
        "基本参数: 基本风压", "", "计算依据：",
        "1.GB 55001-2021  《工程结构通用规范》；",
        "2.GB 50009-2012  《建筑结构荷载规范》；",
        "3.JGJ 102-2003  《玻璃幕墙工程技术规范》；",
        "4.GB/T 31433-2015  《建筑幕墙、门窗通用技术条件》；",
        "5.GB/T 7106-2019  《建筑外门窗气密、水密、抗风压性能检测方法》；",
        "6.发改运行〔2003〕2116号  《建筑安全玻璃管理规定》。", "",
        "设计系数(GB 55001-2021):",
        "   γ0: 结构重要性系数: 安全等级" + c['safety'] + ", γ0=" + g0_t + "(GB 55001-2021 第3.1.12条)",
        "   γw: 风荷载分项系数: γw=1.5(GB 55001-2021 第3.1.13条)",
        "   强度校核取荷载设计值γ0×γw×Wk, 挠度校核取荷载标准值Wk", "",
        "一、门窗承受荷载计算:",
        "(1)风荷载标准值计算:",
        "   本设计按" + N + "年一遇风压计算",
        "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)",
        "       Wk=βgz×μz×η×μsl×Wo" + " " * 11 + "(GB50009-2012 式8.1.1-2, GB 55001-2021 第4.6.6条)",
        "   Wo: " + N + "年一遇的基本风压:Wo=" + F(w0_typed) + "kN/m^2",
        "       根据现行《建筑结构荷载规范》GB50009-2012取定",
    ]
    if w0_typed < 0.30:
        L.append("   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB 55001-2021 第4.6.2条)")
    L += [
        "   Z: 计算处标高: " + G(Z) + "m",
        "   地面粗糙度类别: %s, α=%s, zG=%sm, zmin=%sm, I10=%s" % (c['terrain'], alpha_t, zG_t,
                                                             zmin_t, I10_t),
        "   z: 计算高度, z=min(max(Z,zmin),zG)=" + G(z) + "m",
        "   μz: 高度z处的风压高度变化系数(按" + c['terrain'] + "地区计算,GB50009-2012 第8.2.1条):",
        "       μz=35^0.30×(z/zG)^(2α)",
        "         =35^0.30×(" + G(z) + "/" + zG_t + ")^(2×" + alpha_t + ")",
        "         =" + F(muz),
        "   βgz: 高度z处的阵风系数:",
        "   βgz1: 按" + c['terrain'] + "地区计算(GB50009-2012 第8.6.1条):",
        "       βgz1=1+2×g×I10×(z/10)^(-α)",
        "           =1+2×2.5×" + I10_t + "×(" + G(z) + "/10)^(-" + alpha_t + ")",
        "           =" + F(table),
        "   βgz2: 围护结构阵风系数的下限(GB 55001-2021 第4.6.5条):",
        "       βgz2=1+0.7/μz^0.5",
        "           =1+0.7/" + F(muz) + "^0.5",
        "           =" + F(floor),
        "       βgz=max(βgz1,βgz2)",
        "          =max(" + F(table) + "," + F(floor) + ")",
        "          =" + F(beta) + which,
        "   η: 地形修正系数(GB 55001-2021 第4.6.6条): " + c['topography'] + ", η=" + eta_t,
    ]
    if c['topography'] != "平坦":
        fl = FLOOR[c['topography']]
        L.append("      η不小于" + fl + ",η=" + eta_t + "≥" + fl)
    L.append("   μsl: 风荷载局部体型系数:μsl=" + c['shape'] + "(" + sense + ")")
    if c['internal']:
        L += ["   μsi: 内部压力局部体型系数,封闭式建筑取±0.2,按不利方向计入(GB50009-2012 第8.3.5条)",
              "       μs=|μsl|+0.2",
              "         =" + G(abs(musl)) + "+0.2"]
    else:
        L += ["   μsi: 内部压力不计入", "       μs=|μsl|"]
    L += [
        "         =" + F(mus),
        "       Wk=βgz×μz×η×μs×Wo",
        "         =" + F(beta) + "×" + F(muz) + "×" + eta_t + "×" + F(mus) + "×" + G(w0),
        "         =" + F(wk0) + "kN/m^2(" + sense + ")",
    ]
    wk = minimums(wk0, c['min075'], c['min100'], L)
    gr, rng = g12.grade(wk)
    L += [
        "(2)门窗抗风压性能分级:",
        "   校核依据: P3≥Wk(GB/T 31433-2015 抗风压性能分级, 检测方法按GB/T 7106-2019)",
        "   P3≥Wk=" + F(wk) + "kPa",
        "   门窗抗风压性能分级不低于%d级(%s)" % (gr, rng),
    ]
    box = ["风荷载标准值:Wk=" + F(wk) + "kN/m^2(" + sense + ")",
           "抗风压性能分级:不低于%d级(%s)" % (gr, rng)]
    rec = dict(beta=beta, table=table, floor=floor, muz=muz, eta=eta, eta_t=eta_t,
               topography=c['topography'], musl=musl, shape=c['shape'], w0=w0,
               internal=c['internal'], min075=c['min075'], min100=c['min100'], sense=sense,
               glass=c['glass'], g0=g0, g0_t=g0_t, safety=c['safety'])
    return L, box, wk, rec


def glass(c, wk, g0, g0_t):
    """Section 二 by JGJ102-2003 with σ of γ0 × γw × wk."""
    cat = c['glass']
    W, H = float(c['width']), float(c['glass_height'])
    t1, t2 = float(c['t1']), float(c['t2'])
    single = cat == "单片玻璃"
    ins = cat == "中空玻璃"
    a, b = min(W, H), max(W, H)
    r = a / b
    m = g12.interp(g12.M, r)
    mu = g12.interp(g12.MU, r)
    E = 72000.0
    st1, st2, sa, swk = G(t1), G(t2), G(a), F(wk)
    sm = F(m, 4)
    area = W * H / 1e6
    L = ["", "二、玻璃的选用与校核:", "本工程选用玻璃种类为:" + cat,
         "(1) 校核部位玻璃面积:",
         "   B: 玻璃分格宽: " + G(W / 1000) + "m",
         "   H: 玻璃分格高: " + G(H / 1000) + "m",
         "   A: 玻璃板块面积:", "   A=B×H",
         "    =" + F(H / 1000) + "×" + F(W / 1000),
         "    =" + F(area) + "m^2",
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
          "   校核依据: σ≤fg(JGJ102-2003 第6.1.2条, σ取荷载设计值γ0×γw×wk作用下的应力)",
          "   γ0: 结构重要性系数: " + g0_t + "(GB 55001-2021 第3.1.12条)",
          "   γw: 风荷载分项系数: 1.5(GB 55001-2021 第3.1.13条)",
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
        eta = g12.interp(g12.ETA, theta)
        sigma = g0 * (6 * m * (1.5 * (w / 1000)) * a * a * eta / (t * t))
        f = fg(kind, t)
        ok = sigma <= f
        L += ["   " + label + ": " + kind + ", t" + n + "=" + st + "mm",
              "   θ" + n + "=wk" + n + "×a^4/(E×t" + n + "^4)",
              "     =" + F(w) + "/1000×" + sa + "^4/(72000×" + st + "^4)",
              "     =" + F(theta),
              "   η" + n + "=" + F(eta),
              "   σ" + n + "=γ0×6×m×γw×wk" + n + "×a^2×η" + n + "/t" + n + "^2",
              "     =" + g0_t + "×6×" + sm + "×1.5×" + F(w) + "/1000×" + sa + "^2×" + F(eta) + "/"
              + st + "^2",
              "     =" + F(sigma) + "N/mm^2",
              "   fg" + n + "=" + F(f) + "N/mm^2(" + kind + ", t" + n + "=" + st + "mm)",
              "   " + F(sigma) + ("N/mm^2≤fg" if ok else "N/mm^2＞fg") + n + "=" + F(f) + "N/mm^2",
              "   " + label + ("的强度满足!" if ok else "的强度不满足!") + "(JGJ102-2003 式6.1.2-1)"]
        box.append(label + "的强度:σ" + n + "=" + F(sigma) + ("N/mm^2≤fg=" if ok else "N/mm^2＞fg=")
                   + F(f) + ("N/mm^2满足!" if ok else "N/mm^2不满足!"))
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
    eta = g12.interp(g12.ETA, theta)
    D = E * te ** 3 / (12 * (1 - 0.2 ** 2))
    df = mu * (wk / 1000) * a ** 4 * eta / D
    lim = a / 60
    ok = df <= lim
    checks.append(ok)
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
          ("   玻璃的挠度满足!" if ok else "   玻璃的挠度不满足!") + "(JGJ102-2003 式6.1.3-1)"]
    box.append("玻璃的挠度:df=" + F(df) + ("mm≤a/60=" if ok else "mm＞a/60=") + F(lim)
               + ("mm满足!" if ok else "mm不满足!"))
    return L, box, area, checks


def safety(c, area):
    """Step (5): the safety-glass rules."""
    cat = c['glass']
    if cat == "夹层玻璃":
        safe = True
    elif cat == "中空玻璃":
        safe = c['outer_type'] == "钢化玻璃" and c['inner_type'] == "钢化玻璃"
    else:
        safe = c['outer_type'] == "钢化玻璃"
    storeys, opening, sill = int(c['storeys']), c['opening'], float(c['sill'])
    out = opening in OUTWARDS
    by_open = storeys >= 7 and out
    by_area = area > 1.5
    by_sill = sill < 500
    pane = cat + ", " + c['outer_type'] if cat == "单片玻璃" else \
        cat + ", 外片" + c['outer_type'] + ", 内片" + c['inner_type']
    need = lambda x: ", 须使用安全玻璃" if x else ", 不要求"
    L = ["(5) 安全玻璃的构造要求:",
         "   校核依据: 《建筑安全玻璃管理规定》(发改运行〔2003〕2116号) 第六条",
         "   建筑层数: %d层" % storeys,
         "   开启方式: " + opening + ("(向外开启)" if out else "(不向外开启)"),
         "   玻璃底边离地: " + G(sill) + "mm",
         "   A: 玻璃板块面积: " + G(area) + "m^2",
         "   玻璃: " + pane,
         "   安全玻璃: 钢化玻璃、夹层玻璃; 中空玻璃的各片均为安全玻璃时为安全玻璃; 单片半钢化玻璃不是安全玻璃",
         "   本玻璃是安全玻璃" if safe else "   本玻璃不是安全玻璃"]
    head = "   (一)7层及7层以上建筑物外开窗: "
    if storeys < 7:
        L.append(head + "%d层<7层" % storeys + need(False))
    else:
        L.append(head + "%d层≥7层, " % storeys + opening + ("向外开启" if out else "不向外开启")
                 + need(by_open))
    L.append("   (二)面积大于1.5m^2的窗玻璃: A=" + G(area) + ("m^2＞1.5m^2" if by_area else "m^2≤1.5m^2")
             + need(by_area))
    L.append("   (二)玻璃底边离最终装修面小于500mm的落地窗: " + G(sill)
             + ("mm<500mm" if by_sill else "mm≥500mm") + need(by_sill))
    required = by_open or by_area or by_sill
    ok = safe or not required
    if not required:
        L.append("   安全玻璃的构造要求满足!(不要求使用安全玻璃)")
    elif ok:
        L.append("   安全玻璃的构造要求满足!")
    else:
        L.append("   安全玻璃的构造要求不满足!(须使用安全玻璃)")
    box = "安全玻璃的构造要求:满足!" if ok else "安全玻璃的构造要求:不满足!(须使用安全玻璃)"
    return L, box, ok


def wind_glass(c):
    L, box, wk, rec = wind(c)
    gl, gbox, area, checks = glass(c, wk, rec['g0'], rec['g0_t'])
    sl, sbox, ok = safety(c, area)
    return L + gl + sl + [""], box + gbox + [sbox]


# --- members -----------------------------------------------------------------

def middle55001(rec):
    """Steps (3) to (7) with γ0 and γw, in the place of gj.common_middle."""
    g0, g0_t = rec['g0'], rec['g0_t']

    def middle(lines, box, Mw, Qwk, Qwk_text, p):
        k = g0 * 1.5
        W = 1000.0 * (Mw * k) / p['fa']
        sigma = gj.f32(1000.0 * (Mw * k) / p['Wx'])
        Q = gj.f32(Qwk * k)
        tau = gj.f32(Q * p['Ss'] * 100.0 / p['Ix'] / p['t'])
        s, d = gj.s, gj.d
        lines += [
            "(3)杆件抗弯矩预选值的计算(cm^3)",
            "   W: 杆件抗弯矩预选值(cm^3)",
            "   γ0: 结构重要性系数: 安全等级" + rec['safety'] + ", γ0=" + g0_t + "(GB 55001-2021 第3.1.12条)",
            "   γw: 风荷载分项系数: γw=1.5(GB 55001-2021 第3.1.13条)",
            "   W=γ0×γw×Mw×10^3/fa",
            "    =" + g0_t + "×1.5×" + s(Mw) + "×10^3/" + s(p['fa']),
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
            "   校核依据: γ0×γw×Mw/Wx≤fa=" + s(p['fa']) + "N/mm^2",
            "   σ=γ0×γw×Mw×10^3/Wx",
            "     =" + g0_t + "×1.5×" + s(Mw) + "×10^3/" + s(p['Wx']),
            "     =" + s(sigma) + "N/mm^2",
        ]
        bad = sigma > p['fa']
        rel = "σ=" + s(sigma) + ("＞fa=" if bad else "≤fa=") + s(p['fa'])
        lines += ["   " + rel[2:], "   杆件强度不满足!" if bad else "   杆件强度满足!"]
        box += [rel, "杆件强度不满足!" if bad else "杆件强度满足!"]
        lines += [
            "(6)杆件抗剪计算:",
            "   校核依据: τmax≤[τ]=" + d(p['tau']) + "N/mm^2",
            "   Qwk:风荷载作用下剪力标准值(kN)",
            "   Q:风荷载作用下剪力设计值(kN)",
            "   Q=γ0×γw×Qwk",
            "    =" + g0_t + "×1.5×" + Qwk_text,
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
        ok = tau <= p['tau']
        rel = s(tau) + ("≤" if ok else "＞") + d(p['tau']) + "N/mm^2"
        lines += ["   " + rel, "   杆件抗剪强度满足!" if ok else "   杆件抗剪强度不满足!"]
        box += ["", "τ=" + rel, "杆件抗剪强度满足!" if ok else "杆件抗剪强度不满足!"]
        return dict(W=W, sigma=sigma, Q=Q, tau=tau)
    return middle


def member(wc, vertical, dims, cells, rule):
    """The member check: the load of this edition reduced by the subordinate
    area (as gb2012_generate.member), the 2001 steps with γ0 and γw, the
    deflection by the rule."""
    _, _, _, rec = wind(wc)
    a, b, c = dims
    q = [float(x) / 1000 for x in dims]
    sv = [gj.f32(x) for x in q]
    if vertical:
        Wsk1, Wsk2, Hsk = sv
        length, widths = Hsk, (Wsk1, Wsk2)
        cases = (Wsk1 > Hsk, Wsk2 > Hsk)
        t = [gj.s(x) for x in sv]
        whole_f, whole_v = "Hsk^2/4", t[2] + "^2/4"
        forms = [("Wsk%d×(2×Hsk-Wsk%d)/4" % (i + 1, i + 1),
                  t[i] + "×(2×" + t[2] + "-" + t[i] + ")/4") for i in range(2)]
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
    pre = ["   风荷载标准值(GB50009-2012、GB 55001-2021,局部体型系数按受力构件从属面积折减):",
           "   A: 受力构件从属面积(m^2)"]
    for i, w in enumerate(widths):
        whole, A = g12.area_of(w, length, cases[i])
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
    wk0 = rec['beta'] * rec['muz'] * rec['eta'] * mus * rec['w0']
    pre += ["     =" + F(mus),
            "   βgz=max(βgz1,βgz2)=max(" + F(rec['table']) + "," + F(rec['floor']) + ")="
            + F(rec['beta']) + "(GB50009-2012 第8.6.1条, GB 55001-2021 第4.6.5条)",
            "   η=" + rec['eta_t'] + "(" + rec['topography'] + ", GB 55001-2021 第4.6.6条)",
            "   Wk=βgz×μz×η×μs×Wo(GB50009-2012 式8.1.1-2)",
            "     =" + F(rec['beta']) + "×" + F(rec['muz']) + "×" + rec['eta_t'] + "×" + F(mus) + "×"
            + G(rec['w0']),
            "     =" + F(wk0) + "kN/m^2"]
    wk = minimums(wk0, rec['min075'], rec['min100'], pre)
    wk_text = "%.9g" % gj.f32(wk)

    saved = gj.common_middle
    gj.common_middle = middle55001(rec)
    try:
        fn = gj.vertical if vertical else gj.horizontal
        lines, box, r = fn(wk_text, a, b, c, cells)
    finally:
        gj.common_middle = saved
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
    relation = "Umax=" + gj.s(U) + ("mm≤[U]=" if ok else "mm＞[U]=") + F(limit) + "mm"
    verdict = "挠度满足!" if ok else "挠度不满足!"
    lines = lines[:iu + 3] + [
        "   [U]=%s×1000/%d" % (lname, n),
        "      =%s×1000/%d" % (gj.s(length), n),
        "      =" + F(limit) + "mm",
        "   " + relation + verdict,
        "",
    ]
    box = ["Wk=" + gj.s(gj.f32(wk)) + "kN/m^2(A=" + F(A) + "m^2)", ""] + box[:-2] + [relation, verdict]
    return lines, box


# --- cases -------------------------------------------------------------------


def case(**kw):
    c = g12.wind_case(safety="二级", topography="平坦", eta="", storeys="6", opening="内平开",
                      sill="900")
    c.update(kw)
    return c


GLASS_CASES = {
    # A类 at 20 m: the floor 1 + 0.7/√μz governs; 一级; a single heat-strengthened
    # pane 8 mm of 1.6 m^2 on the 7th floor opening outwards: not safety glass
    "single_a": case(terrain="A类", safety="一级", glass="单片玻璃", outer_type="半钢化玻璃",
                     t1="8", width="1000", glass_height="1600", storeys="7", opening="外平开"),
    # B类: both gust factors are one formula; 山峰山坡 η 1.2; laminated 6 + 15
    # on a 落地窗 (safety glass, the rules met); Wo raised to 0.30
    "laminated_b": case(terrain="B类", pressure="250", height="45", topography="山峰山坡",
                        eta="1.2", glass="夹层玻璃", outer_type="浮法玻璃", inner_type="钢化玻璃",
                        t1="6", t2="15", width="1500", glass_height="1000", sill="300"),
    # C类: the table governs; 山间盆地谷地 η 0.80; insulating tempered 6 + float 6
    # of 2.25 m^2 (not safety glass), the strength of the outer pane fails
    "insulating_c": case(terrain="C类", pressure="700", shape="-1.4", height="30",
                         topography="山间盆地谷地", eta="0.80", glass="中空玻璃",
                         outer_type="钢化玻璃", inner_type="浮法玻璃", t1="6", t2="6",
                         width="1500", glass_height="1500", opening="上悬", storeys="12"),
    # B类 low down with a small Wo: Wk under 0.75 is raised to 0.75, then to
    # 1.0 by the curtain-wall box, each line naming its basis; single
    # tempered 6 mm of 1.2 m^2 (safety glass)
    "single_low_b": case(terrain="B类", pressure="300", height="15", min100=True,
                         glass="单片玻璃", outer_type="钢化玻璃", t1="6", width="1000",
                         glass_height="1200"),
}

MEMBER_CASES = {
    # mullion, C类 with 谷口山口 η 1.25, 一级, insulating glass (L/150)
    "vertical": (case(terrain="C类", shape="-1.4", glass="中空玻璃", topography="谷口山口",
                      eta="1.25", safety="一级"), True, ("1200", "900", "2400"), gj.ALU,
                 "jgj214"),
    # transom, A类 where the floor governs, curtain-wall rule for aluminium
    "horizontal": (case(terrain="A类", shape="1.0", height="30"), False, ("1000", "1600", "600"),
                   gj.ALU_SLIM, "jgj102"),
    # mullion, B类 low down with a small Wo: the raised Wk, with its basis
    "vertical_low": (case(terrain="B类", pressure="300", height="15", shape="1.0", min100=True),
                     True, ("1000", "1000", "1500"), gj.ALU, "jgj214"),
}


def main():
    for name, c in GLASS_CASES.items():
        g12.write("fy55001_" + name, *wind_glass(c))
    for name, (wc, vertical, dims, cells, rule) in MEMBER_CASES.items():
        g12.write("gj55001_" + name, *member(wc, vertical, dims, cells, rule))


if __name__ == "__main__":
    main()
