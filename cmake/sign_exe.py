"""Signs an exe in place with Authenticode (SHA-256), by osslsigncode.

    sign_exe.py EXE --cert CERT --key KEY [--pass-file FILE]
                (--timestamp-url URL | --no-timestamp) [--osslsigncode PATH]

CERT is the code-signing certificate with the chain up to its root (PEM or
DER), KEY its private key, FILE a file whose first line is the key's
passphrase (never given on the command line, where other users see it).
A release is signed with a time stamp from the certificate authority's
RFC 3161 server (URL), so that the signature stays valid after the
certificate expires; --no-timestamp exists only for the test, which signs
with a throwaway certificate on a machine that reaches no server.
The signed file replaces EXE only once osslsigncode has succeeded.
"""

import argparse
import os
import subprocess
import sys

# What Windows shows as the signed program's name and link.
DESCRIPTION = "Nocturo"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("exe")
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--pass-file")
    stamp = parser.add_mutually_exclusive_group(required=True)
    stamp.add_argument("--timestamp-url")
    stamp.add_argument("--no-timestamp", action="store_true")
    parser.add_argument("--url", default="", help="the program's home page, shown with the name")
    parser.add_argument("--osslsigncode", default="osslsigncode")
    args = parser.parse_args()

    signed = args.exe + ".signed"
    command = [args.osslsigncode, "sign", "-certs", args.cert, "-key", args.key,
               "-h", "sha256", "-n", DESCRIPTION]
    if args.url:
        command += ["-i", args.url]
    if args.pass_file:
        command += ["-readpass", args.pass_file]
    if args.timestamp_url:
        command += ["-ts", args.timestamp_url]
    command += ["-in", args.exe, "-out", signed]
    if os.path.exists(signed):
        os.remove(signed)
    result = subprocess.run(command)
    if result.returncode != 0 or not os.path.exists(signed):
        if os.path.exists(signed):
            os.remove(signed)
        sys.exit(f"osslsigncode could not sign {args.exe} (exit {result.returncode})")
    os.replace(signed, args.exe)
    print(f"signed {args.exe}" + ("" if args.timestamp_url else " (no time stamp)"))


if __name__ == "__main__":
    main()
