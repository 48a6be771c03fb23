#!/usr/bin/env python3
"""Fails when the installed program loads a file that its package's dependencies do not bring.

    check_depends.py <root> <package> <file list>

<file list> holds one absolute path a line: the plugins and qmldir files the program loaded.
Each must belong to <package> itself or to a package reachable from its Depends and Pre-Depends
(every installed alternative counts), as recorded in <root>'s dpkg database. A file no package
owns (one from a build tree, say) fails too.
"""
import os
import re
import subprocess
import sys


def installed(root):
    """Package -> (names it provides, dependency groups), for every installed package."""
    out = subprocess.run(
        ["dpkg-query", f"--admindir={root}/var/lib/dpkg", "-W",
         "-f=${Package}\t${db:Status-Status}\t${Provides}\t${Pre-Depends}, ${Depends}\n"],
        check=True, capture_output=True, text=True).stdout
    packages = {}
    for line in out.splitlines():
        name, status, provides, depends = line.split("\t")
        if status != "installed":
            continue
        groups = [[bare(alt) for alt in group.split("|")]
                  for group in depends.split(",") if group.strip()]
        packages[name] = ({bare(p) for p in provides.split(",") if p.strip()}, groups)
    return packages


def bare(relation):
    """"libfoo1:amd64 (>= 2) [amd64]" -> "libfoo1"."""
    return re.split(r"[\s:(\[]", relation.strip(), maxsplit=1)[0]


def closure(packages, start):
    providers = {}
    for name, (provides, _) in packages.items():
        for virtual in provides | {name}:
            providers.setdefault(virtual, set()).add(name)
    reached, todo = set(), [start]
    while todo:
        name = todo.pop()
        if name in reached:
            continue
        reached.add(name)
        for group in packages[name][1]:
            for alternative in group:
                todo.extend(providers.get(alternative, ()))
    return reached


def owners(root):
    """Path -> owning packages, from the file lists in <root>'s dpkg database."""
    info = f"{root}/var/lib/dpkg/info"
    owned = {}
    for entry in os.listdir(info):
        if entry.endswith(".list"):
            package = entry[:-len(".list")].split(":")[0]
            with open(os.path.join(info, entry), encoding="utf-8", errors="replace") as f:
                for path in f.read().splitlines():
                    owned.setdefault(path, set()).add(package)
    return owned


def spellings(path):
    """The path as a package may list it: with merged /usr, /lib and /usr/lib are one place."""
    yield path
    for short, long in (("/lib/", "/usr/lib/"), ("/lib64/", "/usr/lib64/"), ("/bin/", "/usr/bin/")):
        if path.startswith(long):
            yield short + path[len(long):]
        elif path.startswith(short):
            yield long + path[len(short):]


def main():
    root, package, file_list = sys.argv[1:]
    packages = installed(root)
    if package not in packages:
        sys.exit(f"FAIL: {package} is not installed in {root}")
    allowed = closure(packages, package)
    owned = owners(root)
    with open(file_list, encoding="utf-8") as f:
        loaded = sorted(set(f.read().split()))

    problems, used = [], set()
    for path in loaded:
        # Qt opens every image-format plugin it finds to learn what each reads; the program's
        # pictures are PNG, which Qt reads without one.
        if "/qt6/plugins/imageformats/" in path:
            continue
        found = set()
        for spelling in spellings(path):
            found |= owned.get(spelling, set())
        if not found:
            problems.append(f"{path} belongs to no package")
        elif not found & allowed:
            problems.append(f"{path} comes from {', '.join(sorted(found))}, "
                            f"which {package}'s dependencies do not bring")
        else:
            used |= found & allowed
    for problem in problems:
        print(f"FAIL: {problem}")
    print(f"{len(loaded)} plugins and qmldir files loaded, from {', '.join(sorted(used))}")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
