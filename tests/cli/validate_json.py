#!/usr/bin/env python3
"""Validates JSON documents against the schemas of docs/schema/.

    validate_json.py SCHEMA_DIR SCHEMA_NAME FILE...

Each FILE is one --json output; every failure is printed with its place
and the exit status is 1. The schemas refer to each other by their $id;
the references are resolved to the files of SCHEMA_DIR (no network).
"""

import json
import os
import sys

import jsonschema


def load_schemas(folder):
    schemas = {}
    for name in sorted(os.listdir(folder)):
        if name.endswith(".schema.json"):
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                schemas[name] = json.load(f)
    return schemas


def validator(schemas, name):
    cls = jsonschema.Draft202012Validator
    for schema in schemas.values():
        cls.check_schema(schema)
    try:  # jsonschema 4.18 and later: the referencing registry
        from referencing import Registry, Resource
        registry = Registry().with_resources(
            (s["$id"], Resource.from_contents(s)) for s in schemas.values())
        return cls(schemas[name], registry=registry)
    except ImportError:  # earlier versions (Debian bookworm's 4.10)
        store = {s["$id"]: s for s in schemas.values()}
        resolver = jsonschema.RefResolver.from_schema(schemas[name], store=store)
        return cls(schemas[name], resolver=resolver)


def main(argv):
    folder, name, files = argv[1], argv[2], argv[3:]
    check = validator(load_schemas(folder), name)
    failures = 0
    for path in files:
        with open(path, encoding="utf-8") as f:
            document = json.load(f)
        for error in check.iter_errors(document):
            place = "/".join(str(p) for p in error.absolute_path)
            print(f"{path}: {name}: /{place}: {error.message}", file=sys.stderr)
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
