#!/usr/bin/env python3
"""Lays out the page's build (a flat folder: index.html, page.js, the program, its packages)
as the site a host serves:

  index.html, manifest.webmanifest, sw.js   at the root, asked again on every use;
  v/HASH/...                                everything else, in a folder named after the
                                            content of the whole version, kept for ever.

index.html names the version's folder (window.QUILLO_SITE, which page.js puts before every
file it fetches) and loads page.js from it; the service worker (app/web/sw.js) lists every
file of the version for its offline copy; the manifest's icons point into the folder. A
Brotli (.br) and a gzip (.gz) copy is written beside every file. The last --keep versions'
folders stay (a page still running an older version finds its files); older ones go.

  scripts/stamp-site.py BUILD OUT [--web app/web] [--icons DIR] [--keep 3] [--reuse SITE]...

Prints the version's folder name. A file named like another one's image choice (a "-hd" or
"-plain" part in its name: the page loads one of the two) is listed as that choice, and the
service worker keeps only the choice the page uses.
"""
import argparse
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ROOT_FILES = ("index.html", "manifest.webmanifest", "sw.js")
CHOICE = re.compile(r"(?:^|-)(hd|plain)(?:-|\.)")


def sha(data):
    return hashlib.sha256(data).hexdigest()


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def compress(path, reuse):
    """Writes PATH.br and PATH.gz, taken from an identical file's copies in REUSE when there."""
    if reuse and os.path.isfile(reuse + ".br") and os.path.isfile(reuse + ".gz"):
        shutil.copyfile(reuse + ".br", path + ".br")
        shutil.copyfile(reuse + ".gz", path + ".gz")
        return
    data = read(path)
    with open(path + ".gz.tmp", "wb") as raw:
        with gzip.GzipFile(filename="", mode="wb", fileobj=raw, compresslevel=9, mtime=0) as f:
            f.write(data)
    os.replace(path + ".gz.tmp", path + ".gz")
    subprocess.run(["brotli", "--force", "--best", "--output=" + path + ".br.tmp", path], check=True)
    os.replace(path + ".br.tmp", path + ".br")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Stamps the page's build into a versioned site.")
    parser.add_argument("build")
    parser.add_argument("out")
    parser.add_argument("--web", default=os.path.join(here, "..", "app", "web"))
    parser.add_argument("--icons", help="folder of the page's icons and manifest art")
    parser.add_argument("--keep", type=int, default=3)
    parser.add_argument("--reuse", action="append", default=[],
                        help="another site whose compressed copies of identical files may be taken")
    args = parser.parse_args()
    if shutil.which("brotli") is None:
        sys.exit("stamp-site: the brotli tool is missing (Debian package brotli)")
    index_path = os.path.join(args.build, "index.html")
    if not os.path.isfile(index_path):
        sys.exit(f"stamp-site: no index.html in {args.build}")

    # The version's files: the build's, then the icons.
    files = {}
    for name in sorted(os.listdir(args.build)):
        path = os.path.join(args.build, name)
        if name in ROOT_FILES or name.startswith(".") or name.endswith((".br", ".gz")) or not os.path.isfile(path):
            continue
        files[name] = path
    if args.icons:
        for name in sorted(os.listdir(args.icons)):
            if name.endswith(".png"):
                files[name] = os.path.join(args.icons, name)
    worker = read(os.path.join(args.web, "sw.js")).decode()
    manifest = json.loads(read(os.path.join(args.web, "manifest.webmanifest")))
    boot = read(os.path.join(args.web, "site.js")).decode()
    index = read(index_path).decode()

    digest = hashlib.sha256()
    for name, path in files.items():
        digest.update(f"{name}\0{sha(read(path))}\0".encode())
    for text in (worker, json.dumps(manifest, sort_keys=True), boot, index):
        digest.update(sha(text.encode()).encode())
    version = digest.hexdigest()[:12]
    site = f"v/{version}/"

    os.makedirs(os.path.join(args.out, "v"), exist_ok=True)
    folder = os.path.join(args.out, "v", version)
    older = [os.path.join(args.out, "v", d) for d in os.listdir(os.path.join(args.out, "v"))
             if d != version and os.path.isfile(os.path.join(args.out, "v", d, ".complete"))]
    donors = older + [os.path.join(r, "v", d) for r in args.reuse if os.path.isdir(os.path.join(r, "v"))
                      for d in os.listdir(os.path.join(r, "v")) if os.path.isfile(os.path.join(r, "v", d, ".complete"))]
    if not os.path.isfile(os.path.join(folder, ".complete")):
        # Built aside, then renamed into place: a folder of that name is always whole.
        work = folder + ".work"
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        jobs = []
        for name, path in files.items():
            target = os.path.join(work, name)
            shutil.copyfile(path, target)
            content = sha(read(target))
            reuse = next((os.path.join(d, name) for d in donors
                          if os.path.isfile(os.path.join(d, name)) and sha(read(os.path.join(d, name))) == content),
                         None)
            jobs.append((target, reuse))
        with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 4) as pool:
            for future in [pool.submit(compress, *job) for job in jobs]:
                future.result()
        open(os.path.join(work, ".complete"), "w").close()
        shutil.rmtree(folder, ignore_errors=True)
        os.replace(work, folder)

    # index.html: the version's folder named before page.js runs, and every file of the
    # version it names (src="..." or href="...") taken from that folder.
    def into_site(match):
        name = match.group(2)
        return f'{match.group(1)}="{site}{name}"' if name in files else match.group(0)

    index = re.sub(r'\b(src|href)="([^"/:?#]+)"', into_site, index)
    script = f'<script>\nwindow.QUILLO_SITE = "{site}";\n{boot.strip()}\n</script>\n'
    page_tag = f'<script src="{site}page.js"'
    if page_tag not in index:
        sys.exit("stamp-site: index.html loads no page.js")
    index = index.replace(page_tag, script + page_tag, 1)

    for icon in manifest.get("icons", []):
        if icon["src"] not in files:
            sys.exit(f"stamp-site: the manifest's icon {icon['src']} is not in the build")
        icon["src"] = site + icon["src"]

    choices = {}
    plain = []
    for name in files:
        m = CHOICE.search(name)
        (choices.setdefault(m.group(1), []) if m else plain).append(site + name)
    listing = {"root": ["./", "manifest.webmanifest"], "site": plain, "choices": choices}
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace('"@FILES@"', json.dumps(listing, indent=1))

    # The root's files last, the service worker after the page it caches.
    for name, data in (("index.html", index.encode()),
                       ("manifest.webmanifest", (json.dumps(manifest, indent=2) + "\n").encode()),
                       ("sw.js", worker.encode())):
        path = os.path.join(args.out, name)
        # Unchanged files keep their dates, so that a browser's revalidation finds them so.
        if os.path.isfile(path) and read(path) == data and os.path.isfile(path + ".br") and os.path.isfile(path + ".gz"):
            continue
        write_atomic(path, data)
        compress(path, None)

    # The newest --keep versions stay.
    versions = sorted((d for d in older + [folder]), key=lambda d: os.path.getmtime(os.path.join(d, ".complete")),
                      reverse=True)
    for d in versions[max(1, args.keep):]:
        if d != folder:
            shutil.rmtree(d, ignore_errors=True)
    print(site)


if __name__ == "__main__":
    main()
