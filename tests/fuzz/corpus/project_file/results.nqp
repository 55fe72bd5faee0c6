{
  "format": "norquill-project",
  "version": 3,
  "project": {
    "name": "滨江花园",
    "site": "",
    "client": "",
    "designer": "",
    "checker": "",
    "approver": "",
    "date": "",
    "storeys": "6",
    "edition": "55001"
  },
  "types": [
    {
      "id": "C1",
      "name": "推拉窗 C1",
      "count": 12,
      "note": "三层东立面",
      "edition": "2012",
      "region": "北京",
      "pressure": "450",
      "terrain": "B类",
      "shape": "1.5",
      "height": "20",
      "glass": "中空玻璃",
      "width": "1200",
      "glass-height": "1500",
      "outer-type": "钢化玻璃",
      "outer-thickness": "6",
      "inner-type": "浮法玻璃",
      "inner-thickness": "5",
      "return-period": "50",
      "min075": true,
      "min100": false,
      "internal": true,
      "vertical": {
        "wsk1": "1200",
        "wsk2": "900",
        "hsk": "2400",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "horizontal": {
        "wsk": "1500",
        "hsk": "2100",
        "hsk1": "900",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "result": {
        "stamp": "eeca32a9f3d10e1513d0539a694b3192",
        "edition": "2012",
        "wk": "1.536",
        "glass": {
          "ok": true,
          "ratio": 0.5476009481194529
        },
        "vertical": {
          "ok": false,
          "ratio": 1.516417386239035
        },
        "horizontal": {
          "ok": true,
          "ratio": 0.5449184841579862
        }
      }
    },
    {
      "id": "C3",
      "name": "推拉窗 C3",
      "count": 12,
      "note": "三层东立面",
      "edition": "2001",
      "region": "北京",
      "pressure": "450",
      "terrain": "B类",
      "shape": "1.5",
      "height": "",
      "glass": "中空玻璃",
      "width": "1200",
      "glass-height": "1500",
      "outer-type": "钢化玻璃",
      "outer-thickness": "6",
      "inner-type": "浮法玻璃",
      "inner-thickness": "5",
      "return-period": "50",
      "min075": true,
      "min100": false,
      "internal": true,
      "vertical": {
        "wsk1": "1200",
        "wsk2": "900",
        "hsk": "2400",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "horizontal": {
        "wsk": "1500",
        "hsk": "2100",
        "hsk1": "900",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "result": {
        "stamp": "f312d4126128a7dce231a741df3b504c",
        "edition": "2001",
        "refusal": "参数设定与玻璃校核:“计算处标高”必须大于0,请重新输入!"
      }
    },
    {
      "id": "W1",
      "name": "推拉窗 W1",
      "count": 12,
      "note": "三层东立面",
      "edition": "55001",
      "region": "北京",
      "pressure": "450",
      "terrain": "B类",
      "shape": "1.5",
      "height": "20",
      "glass": "中空玻璃",
      "width": "1200",
      "glass-height": "1500",
      "outer-type": "钢化玻璃",
      "outer-thickness": "6",
      "inner-type": "浮法玻璃",
      "inner-thickness": "5",
      "return-period": "50",
      "min075": true,
      "min100": false,
      "internal": true,
      "safety-class": "二级",
      "topography": "平坦",
      "eta": "",
      "opening": "固定",
      "sill": "900",
      "vertical": {
        "wsk1": "1200",
        "wsk2": "900",
        "hsk": "2400",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "horizontal": {
        "wsk": "1500",
        "hsk": "2100",
        "hsk1": "900",
        "limit": "",
        "profile": {
          "ID": "7",
          "lb": "铝合金型材",
          "xl": "6063-T5 矩形管",
          "dh": "80×50×2.0",
          "E": "70000",
          "fa": "85.5",
          "Ix": "45.06",
          "Wx": "11.26",
          "tau": "49.6",
          "t": "4",
          "Ss": "6.79",
          "cz": ""
        }
      },
      "elevation": {
        "width": 2400,
        "height": 2100,
        "root": {
          "rows": [
            600,
            1500
          ],
          "parts": [
            {
              "pane": {}
            },
            {
              "columns": [
                800,
                800,
                800
              ],
              "parts": [
                {
                  "pane": {}
                },
                {
                  "pane": {}
                },
                {
                  "pane": {}
                }
              ]
            }
          ]
        }
      },
      "result": {
        "stamp": "cd141b002c331b521894f363427c568d",
        "edition": "55001",
        "wk": "1.536",
        "glass": {
          "item": "G2",
          "ok": true,
          "ratio": 0.4424810104706175
        },
        "vertical": {
          "item": "V1",
          "ok": true,
          "ratio": 0.48741388407831693
        },
        "horizontal": {
          "item": "H1",
          "ok": false,
          "ratio": 1.6416845624763416
        }
      }
    }
  ]
}
