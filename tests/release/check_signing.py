"""Signs the released nocturo.exe with a throwaway certificate and verifies it.

    check_signing.py ZIP SIGN_SCRIPT [WINDOWS_CMAKE_CACHE]

ZIP is the package zip: its nocturo.exe must carry no signature unless the
Windows build (its CMakeCache.txt) is given a certificate, and then one. A self-signed code-signing certificate is
made here with openssl, once with a bare key and once with a key under a
passphrase; SIGN_SCRIPT (cmake/sign_exe.py, what package_zip runs) signs a
copy of the exe with each, and `osslsigncode verify`, trusting only that
certificate, must accept the signature: SHA-256, the certificate's subject.
A byte of the signed exe's code changed afterwards must be refused.

This machine reaches no time-stamp server. The test signs twice without a
time stamp (--no-timestamp), and once with one from a throwaway RFC 3161
server on 127.0.0.1 (throwaway_tsa.py), through the same --timestamp-url a
release passes from NOCTURO_SIGN_TIMESTAMP_URL to its CA's real server;
verify must then also accept the time stamp's own signature.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

from throwaway_tsa import ThrowawayTsa

SUBJECT = "/CN=Nocturo test signature"


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def make_certificate(folder, passphrase=None):
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    command = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-keyout", key, "-out", cert,
               "-days", "2", "-subj", SUBJECT,
               "-addext", "keyUsage=critical,digitalSignature",
               "-addext", "extendedKeyUsage=codeSigning"]
    pass_file = None
    if passphrase:
        pass_file = os.path.join(folder, "passphrase")
        with open(pass_file, "w") as f:
            f.write(passphrase + "\n")
        command += ["-passout", f"file:{pass_file}"]
    else:
        command += ["-nodes"]
    result = run(command)
    if result.returncode != 0:
        sys.exit(f"openssl could not make the certificate:\n{result.stderr}")
    return cert, key, pass_file


def verify(exe, cert, tsa_cert=None):
    command = ["osslsigncode", "verify", "-CAfile", cert, "-in", exe]
    if tsa_cert:
        command += ["-TSA-CAfile", tsa_cert]
    return run(command)


def code_offset(exe):
    """The file offset of the middle of the .text section."""
    result = run(["x86_64-w64-mingw32-objdump", "-h", exe])
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 6 and fields[1] == ".text":
            return int(fields[5], 16) + int(fields[2], 16) // 2
    sys.exit(f"no .text section in {exe}:\n{result.stdout}{result.stderr}")


def sign_and_verify(sign_script, work, unsigned, label, passphrase, tsa):
    """Signs a copy of UNSIGNED as package_zip does and verifies it; returns failures."""
    folder = os.path.join(work, label.replace(" ", "-").replace(",", ""))
    os.mkdir(folder)
    cert, key, pass_file = make_certificate(folder, passphrase)
    exe = os.path.join(folder, "nocturo.exe")
    shutil.copyfile(unsigned, exe)
    command = [sys.executable, sign_script, exe, "--cert", cert, "--key", key,
               "--url", "https://github.com/OWNER/nocturo"]
    command += ["--timestamp-url", tsa.url] if tsa else ["--no-timestamp"]
    if pass_file:
        command += ["--pass-file", pass_file]
    signing = run(command)
    if signing.returncode != 0:
        return [f"{label}: sign_exe.py failed:\n{signing.stdout}{signing.stderr}"]
    tsa_cert = tsa.cert if tsa else None
    checked = verify(exe, cert, tsa_cert)
    out = checked.stdout
    wanted = ["Signature verification: ok", "Message digest algorithm  : SHA256",
              f"Subject: {SUBJECT}"]
    wanted.append("Timestamp Server Signature verification: ok" if tsa
                  else "Timestamp is not available")
    missing = [w for w in wanted if w not in out]
    if checked.returncode != 0 or missing:
        return [f"{label}: osslsigncode verify did not accept the signature "
                f"(exit {checked.returncode}, missing {missing}):\n{out}{checked.stderr}"]
    print(f"signed         {label}: osslsigncode verify: " + "; ".join(wanted[:1] + wanted[3:]))

    # The signature covers the code: one byte changed must be refused.
    tampered = os.path.join(folder, "tampered.exe")
    shutil.copyfile(exe, tampered)
    with open(tampered, "r+b") as f:
        f.seek(code_offset(tampered))
        byte = f.read(1)
        f.seek(-1, os.SEEK_CUR)
        f.write(bytes([byte[0] ^ 0xFF]))
    checked = verify(tampered, cert, tsa_cert)
    if checked.returncode == 0 or "MISMATCH" not in checked.stdout:
        return [f"{label}: a byte of code changed after signing, and osslsigncode verify "
                f"finds no digest mismatch:\n{checked.stdout}{checked.stderr}"]
    print(f"refused        {label}: a byte of .text changed after signing: "
          "message digest MISMATCH")
    return []


def configured_certificate(cache):
    """NOCTURO_SIGN_CERT of the Windows build's CMakeCache.txt, "" when unset."""
    if not cache or not os.path.exists(cache):
        return ""
    with open(cache, encoding="utf-8", errors="replace") as f:
        for line in f:
            if line.startswith("NOCTURO_SIGN_CERT:"):
                return line.split("=", 1)[1].strip()
    return ""


def main():
    zip_path, sign_script = sys.argv[1], sys.argv[2]
    win_cache = sys.argv[3] if len(sys.argv) > 3 else None
    failures = []
    with tempfile.TemporaryDirectory(prefix="nocturo-sign.") as work:
        unsigned = os.path.join(work, "nocturo.exe")
        with zipfile.ZipFile(zip_path) as archive, open(unsigned, "wb") as f:
            f.write(archive.read("nocturo.exe"))
        signed = run(["osslsigncode", "extract-signature", "-in", unsigned,
                      "-out", os.path.join(work, "found.der")]).returncode == 0
        certificate = configured_certificate(win_cache)
        if signed != bool(certificate):
            failures.append(f"{zip_path}: its nocturo.exe carries "
                            f"{'a' if signed else 'no'} signature, with "
                            f"{'a certificate (' + certificate + ')' if certificate else 'no certificate'}"
                            " given to the Windows build")
        elif signed:
            # A maintainer's build signed as configured: the test signs an
            # unsigned copy of the same exe.
            print(f"signed         the package's nocturo.exe, as configured ({certificate})")
            stripped = run(["osslsigncode", "remove-signature", "-in", unsigned,
                            "-out", unsigned + ".unsigned"])
            if stripped.returncode != 0:
                failures.append(f"osslsigncode remove-signature failed:\n{stripped.stdout}")
            else:
                os.replace(unsigned + ".unsigned", unsigned)
        else:
            print("unsigned       the package's nocturo.exe carries no signature")

        # (what is signed with, a passphrase, time-stamped by the throwaway server)
        cases = [("bare key", None, False),
                 ("key with a passphrase", "nocturo-test", False),
                 ("bare key, time-stamped", None, True)]
        tsa_folder = os.path.join(work, "tsa")
        os.mkdir(tsa_folder)
        with ThrowawayTsa(tsa_folder) as tsa:
            for label, passphrase, stamped in cases:
                failures += sign_and_verify(sign_script, work, unsigned, label, passphrase,
                                            tsa if stamped else None)
            failures += [f"the throwaway time-stamp server: {e}" for e in tsa.errors]
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
