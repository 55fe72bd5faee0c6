{"format": "norquill-project", "version": 1, "saved-by": {"tool": "x", "n": [1, 2.5, null, true]},
 "project": {"name": "A", "client": "甲方", "contract": "HT-1"},
 "types": [{"id": "C1", "colour": "white", "count": 2, "pressure": 650, "min075": 1,
            "vertical": {"wsk1": "1", "wsk2": "2", "hsk": "3", "fixing": 4,
                         "profile": {"id": "5", "lb": "铝", "supplier": "B"}}},
           {"id": "M1", "horizontal": null, "edition": "2012", "return-period": "25"}]}
