-- The database that Norquill creates on first start (wind.db): its two
-- tables and the shipped sample content. An existing wind.db is never
-- replaced by this file.
--
-- Values travel between the program and the database as text. The number
-- columns have NUMERIC affinity, so a text such as '85.5' or '70000' is
-- stored as a number (70000 as an integer, so it reads back as "70000"),
-- and a named CHECK constraint refuses any text that is not a number, the
-- empty text included; the constraint's name is the message the profile
-- editor shows.

-- Regions and their basic wind pressures: w0 the 50-year value, read by
-- position (it must stay the third column), w10 and w100 the 10- and
-- 100-year values, all in N/m^2 (GB50009-2012 Table E.5), the province and
-- the station's altitude in m. No index on fcity: "select fcity from wind"
-- would then list the regions in index order instead of the table's order.
-- The rows come from stations/wind_stations.sql.
CREATE TABLE wind (
  ID       INTEGER PRIMARY KEY AUTOINCREMENT,
  fcity    TEXT NOT NULL,
  w0       NUMERIC NOT NULL
           CONSTRAINT "基本风压必须是数字" CHECK (typeof(w0) IN ('integer', 'real')),
  province TEXT,
  w10      NUMERIC CONSTRAINT "10年一遇风压必须是数字"
           CHECK (w10 IS NULL OR typeof(w10) IN ('integer', 'real')),
  w100     NUMERIC CONSTRAINT "100年一遇风压必须是数字"
           CHECK (w100 IS NULL OR typeof(w100) IN ('integer', 'real')),
  altitude NUMERIC
);

-- Profile sections. Columns are read and written by position: ID, lb
-- (category), xl (series), dh (code), then E, fa, Ix, Wx, tau, t, Ss, and
-- cz, the material (empty or NULL when the user has not chosen one).
-- AUTOINCREMENT: the record number of a deleted row is never handed out
-- again.
CREATE TABLE xck (
  ID  INTEGER PRIMARY KEY AUTOINCREMENT,
  lb  TEXT NOT NULL,
  xl  TEXT NOT NULL,
  dh  TEXT NOT NULL,
  E   NUMERIC CONSTRAINT "弹性模量必须是数字" CHECK (typeof(E) IN ('integer', 'real')),
  fa  NUMERIC CONSTRAINT "强度设计值必须是数字" CHECK (typeof(fa) IN ('integer', 'real')),
  Ix  NUMERIC CONSTRAINT "X轴惯性矩必须是数字" CHECK (typeof(Ix) IN ('integer', 'real')),
  Wx  NUMERIC CONSTRAINT "X轴抵抗矩必须是数字" CHECK (typeof(Wx) IN ('integer', 'real')),
  tau NUMERIC CONSTRAINT "剪力设计值必须是数字" CHECK (typeof(tau) IN ('integer', 'real')),
  t   NUMERIC CONSTRAINT "校核处壁厚必须是数字" CHECK (typeof(t) IN ('integer', 'real')),
  Ss  NUMERIC CONSTRAINT "型材面积矩必须是数字" CHECK (typeof(Ss) IN ('integer', 'real')),
  cz  TEXT CONSTRAINT "材质应为铝合金、钢或其他" CHECK (cz IS NULL OR cz IN ('', '铝合金', '钢', '其他'))
);

-- The editor's cascade: series of a category, codes of a series, the row
-- of a code. Each index ends (implicitly) in the rowid, which gives the
-- first appearance of a value in one seek.
CREATE INDEX xck_lb ON xck (lb);
CREATE INDEX xck_lb_xl ON xck (lb, xl);
CREATE INDEX xck_lb_xl_dh ON xck (lb, xl, dh);

-- Sample profile library: rectangular hollow sections (h x b x wall, mm),
-- bending about the axis parallel to the width; Ix, Wx and Ss from the
-- dimensions, t = both webs together. Aluminium 6063-T5 / 6063-T6 and steel
-- Q235 design values. Users replace these with their supplier's data.
-- Columns: lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss, cz (the material).
INSERT INTO xck (lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss, cz) VALUES
  ('铝合金型材', '6063-T5 矩形管', '50×30×1.4', 70000, 85.5, 7.42, 2.97, 49.6, 2.8, 1.80, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '50×40×1.6', 70000, 85.5, 10.23, 4.09, 49.6, 3.2, 2.42, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '60×40×1.6', 70000, 85.5, 15.80, 5.27, 49.6, 3.2, 3.16, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '60×50×2.0', 70000, 85.5, 22.68, 7.56, 49.6, 4, 4.47, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '70×40×1.8', 70000, 85.5, 25.53, 7.29, 49.6, 3.6, 4.44, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '70×50×2.0', 70000, 85.5, 32.71, 9.35, 49.6, 4, 5.58, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '80×50×2.0', 70000, 85.5, 45.06, 11.26, 49.6, 4, 6.79, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '90×50×2.0', 70000, 85.5, 59.93, 13.32, 49.6, 4, 8.10, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '100×50×2.5', 70000, 85.5, 95.15, 19.03, 49.6, 5, 11.73, '铝合金'),
  ('铝合金型材', '6063-T5 矩形管', '120×60×3.0', 70000, 85.5, 197.31, 32.88, 49.6, 6, 20.28, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '50×30×1.4', 70000, 140, 7.42, 2.97, 81.2, 2.8, 1.80, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '50×40×1.6', 70000, 140, 10.23, 4.09, 81.2, 3.2, 2.42, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '60×40×1.6', 70000, 140, 15.80, 5.27, 81.2, 3.2, 3.16, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '60×50×2.0', 70000, 140, 22.68, 7.56, 81.2, 4, 4.47, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '70×40×1.8', 70000, 140, 25.53, 7.29, 81.2, 3.6, 4.44, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '70×50×2.0', 70000, 140, 32.71, 9.35, 81.2, 4, 5.58, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '80×50×2.0', 70000, 140, 45.06, 11.26, 81.2, 4, 6.79, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '90×50×2.0', 70000, 140, 59.93, 13.32, 81.2, 4, 8.10, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '100×50×2.5', 70000, 140, 95.15, 19.03, 81.2, 5, 11.73, '铝合金'),
  ('铝合金型材', '6063-T6 矩形管', '120×60×3.0', 70000, 140, 197.31, 32.88, 81.2, 6, 20.28, '铝合金'),
  ('钢型材', 'Q235 矩形钢管', '60×40×3', 206000, 215, 27.39, 9.13, 125, 6, 5.61, '钢'),
  ('钢型材', 'Q235 矩形钢管', '80×40×3', 206000, 215, 55.85, 13.96, 125, 6, 8.73, '钢'),
  ('钢型材', 'Q235 矩形钢管', '100×50×4', 206000, 215, 144.13, 28.83, 125, 8, 18.06, '钢'),
  ('钢型材', 'Q235 矩形钢管', '120×60×4', 206000, 215, 255.20, 42.53, 125, 8, 26.46, '钢');
