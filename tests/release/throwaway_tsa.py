"""A throwaway RFC 3161 time-stamp server on 127.0.0.1, for the signing test.

A release is time-stamped by the certificate authority's server; the test
machine reaches none, so this one answers the same HTTP request
(application/timestamp-query in, application/timestamp-reply out) with
`openssl ts -reply`, signed by a self-signed time-stamping certificate made
in FOLDER. Used as a context manager: `with ThrowawayTsa(folder) as tsa:`
gives tsa.url and tsa.cert (the certificate `osslsigncode verify
-TSA-CAfile` trusts).
"""

import http.server
import os
import subprocess
import threading

CONFIG = """\
[tsa]
default_tsa = tsa_config
[tsa_config]
serial = {serial}
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
other_policies = 1.2.3.4.2
digests = sha256, sha384, sha512
accuracy = secs:1
ordering = no
tsa_name = no
ess_cert_id_chain = no
ess_cert_id_alg = sha256
"""


class ThrowawayTsa:
    def __init__(self, folder):
        self.folder = folder
        self.cert = os.path.join(folder, "tsa-cert.pem")
        self.key = os.path.join(folder, "tsa-key.pem")
        self.config = os.path.join(folder, "tsa.cnf")
        self.errors = []
        result = subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", self.key,
             "-out", self.cert, "-days", "2", "-subj", "/CN=Nocturo test time stamps",
             "-addext", "keyUsage=critical,digitalSignature",
             "-addext", "extendedKeyUsage=critical,timeStamping"],
            capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"openssl could not make the TSA certificate:\n{result.stderr}")
        serial = os.path.join(folder, "tsa-serial")
        with open(serial, "w") as f:
            f.write("01\n")
        with open(self.config, "w") as f:
            f.write(CONFIG.format(serial=serial))

    def reply(self, query):
        query_file = os.path.join(self.folder, "query.tsq")
        reply_file = os.path.join(self.folder, "reply.tsr")
        with open(query_file, "wb") as f:
            f.write(query)
        result = subprocess.run(
            ["openssl", "ts", "-reply", "-config", self.config, "-queryfile", query_file,
             "-inkey", self.key, "-signer", self.cert, "-out", reply_file],
            capture_output=True, text=True)
        if result.returncode != 0:
            self.errors.append(result.stderr)
            return None
        with open(reply_file, "rb") as f:
            return f.read()

    def __enter__(self):
        tsa = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_POST(self):
                body = tsa.reply(self.rfile.read(int(self.headers["Content-Length"])))
                if body is None:
                    self.send_error(500)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "application/timestamp-reply")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)

            def log_message(self, *args):
                pass

        self.server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        return self

    def __exit__(self, *exc):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
