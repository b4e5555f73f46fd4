"""Signs the released nocturo.exe with a throwaway certificate and verifies it.

    check_signing.py ZIP SIGN_SCRIPT

ZIP is the package zip: its nocturo.exe must carry no signature (nothing is
signed without a certificate). A self-signed code-signing certificate is
made here with openssl, once with a bare key and once with a key under a
passphrase; SIGN_SCRIPT (cmake/sign_exe.py, what package_zip runs) signs a
copy of the exe with each, and `osslsigncode verify`, trusting only that
certificate, must accept the signature: SHA-256, the certificate's subject.
A byte of the signed exe's code changed afterwards must be refused.

The signature here has no time stamp: this machine reaches no time-stamp
server, so the test signs with --no-timestamp; a release is signed with
NOCTURO_SIGN_TIMESTAMP_URL, which package_zip requires.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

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


def verify(exe, cert):
    return run(["osslsigncode", "verify", "-CAfile", cert, "-in", exe])


def code_offset(exe):
    """The file offset of the middle of the .text section."""
    result = run(["x86_64-w64-mingw32-objdump", "-h", exe])
    for line in result.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 6 and fields[1] == ".text":
            return int(fields[5], 16) + int(fields[2], 16) // 2
    sys.exit(f"no .text section in {exe}:\n{result.stdout}{result.stderr}")


def main():
    zip_path, sign_script = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="nocturo-sign.") as work:
        unsigned = os.path.join(work, "nocturo.exe")
        with zipfile.ZipFile(zip_path) as archive, open(unsigned, "wb") as f:
            f.write(archive.read("nocturo.exe"))
        result = run(["osslsigncode", "extract-signature", "-in", unsigned,
                      "-out", os.path.join(work, "none.der")])
        if result.returncode == 0:
            failures.append(f"{zip_path}: its nocturo.exe carries a signature, with no "
                            "certificate given")
        else:
            print("unsigned       the package's nocturo.exe carries no signature")

        for label, passphrase in (("bare key", None), ("key with a passphrase", "nocturo-test")):
            folder = os.path.join(work, label.replace(" ", "-"))
            os.mkdir(folder)
            cert, key, pass_file = make_certificate(folder, passphrase)
            exe = os.path.join(folder, "nocturo.exe")
            shutil.copyfile(unsigned, exe)
            command = [sys.executable, sign_script, exe, "--cert", cert, "--key", key,
                       "--no-timestamp", "--url", "https://github.com/OWNER/nocturo"]
            if pass_file:
                command += ["--pass-file", pass_file]
            signing = run(command)
            if signing.returncode != 0:
                failures.append(f"{label}: sign_exe.py failed:\n{signing.stdout}{signing.stderr}")
                continue
            checked = verify(exe, cert)
            out = checked.stdout
            good = (checked.returncode == 0 and "Signature verification: ok" in out
                    and "Message digest algorithm  : SHA256" in out
                    and f"Subject: {SUBJECT}" in out)
            if not good:
                failures.append(f"{label}: osslsigncode verify did not accept the signature "
                                f"(exit {checked.returncode}):\n{out}{checked.stderr}")
                continue
            print(f"signed         {label}: osslsigncode verify: Signature verification: ok, "
                  "SHA256, " + SUBJECT)

            # The signature covers the code: one byte changed must be refused.
            tampered = os.path.join(folder, "tampered.exe")
            shutil.copyfile(exe, tampered)
            with open(tampered, "r+b") as f:
                f.seek(code_offset(tampered))
                byte = f.read(1)
                f.seek(-1, os.SEEK_CUR)
                f.write(bytes([byte[0] ^ 0xFF]))
            checked = verify(tampered, cert)
            if checked.returncode == 0 or "MISMATCH" not in checked.stdout:
                failures.append(f"{label}: a byte of code changed after signing, and "
                                f"osslsigncode verify finds no digest mismatch:\n"
                                f"{checked.stdout}{checked.stderr}")
            else:
                print(f"refused        {label}: a byte of .text changed after signing: "
                      "message digest MISMATCH")
    for f in failures:
        print("FAIL:", f)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
