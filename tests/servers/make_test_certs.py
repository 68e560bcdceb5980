#!/usr/bin/env python3
"""Makes the test CA, a server certificate signed by it and a self-signed one (both for
127.0.0.1) with openssl, into the folder given. Run once per test run by CTest, with --per-run:
the set then goes to a folder of that run's own, FOLDER/run-<CTest's process id>, where the tests
of the run (CTest's children too) look first, so that two runs in one build folder never read each
other's set; the folders of runs that ended are removed."""
import os
import shutil
import subprocess
import sys
import tempfile

SAN = "subjectAltName=IP:127.0.0.1,DNS:localhost"
EC_KEY = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


RUN_PREFIX = "run-"


def remove_ended_runs(folder):
    for name in os.listdir(folder):
        if not name.startswith(RUN_PREFIX) or not name[len(RUN_PREFIX):].isdigit():
            continue
        if not os.path.exists("/proc/" + name[len(RUN_PREFIX):]):
            shutil.rmtree(os.path.join(folder, name), ignore_errors=True)


def main():
    args = sys.argv[1:]
    per_run = args[:1] == ["--per-run"]
    if per_run:
        args = args[1:]
    if len(args) != 1:
        sys.exit("usage: make_test_certs.py [--per-run] OUT_FOLDER")
    out = args[0]
    if per_run:
        os.makedirs(out, exist_ok=True)
        remove_ended_runs(out)
        out = os.path.join(out, RUN_PREFIX + str(os.getppid()))
    os.makedirs(out, exist_ok=True)
    # Made in a scratch folder and moved in, so a reader never sees half a set.
    with tempfile.TemporaryDirectory(dir=out) as work:
        def path(name):
            return os.path.join(work, name)

        openssl("req", "-x509", *EC_KEY, "-keyout", path("ca.key"), "-out", path("ca.pem"), "-days", "3",
                "-subj", "/CN=Quillmarch test CA",
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        openssl("req", "-new", *EC_KEY, "-keyout", path("server.key"), "-out", path("server.csr"),
                "-subj", "/CN=127.0.0.1")
        with open(path("server.ext"), "w") as ext:
            ext.write("basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n"
                      "extendedKeyUsage=serverAuth\n" + SAN + "\n")
        openssl("x509", "-req", "-in", path("server.csr"), "-CA", path("ca.pem"), "-CAkey", path("ca.key"),
                "-set_serial", str(int.from_bytes(os.urandom(8), "big")), "-days", "3",
                "-extfile", path("server.ext"), "-out", path("server.pem"))
        openssl("req", "-x509", *EC_KEY, "-keyout", path("bad.key"), "-out", path("bad.pem"), "-days", "3",
                "-subj", "/CN=127.0.0.1", "-addext", SAN)
        for name in ("ca.pem", "server.key", "server.pem", "bad.key", "bad.pem"):
            os.replace(path(name), os.path.join(out, name))


if __name__ == "__main__":
    main()
