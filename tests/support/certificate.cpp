/*
 * Runs openssl to write a self-signed certificate for the loopback address and its key, without a
 * passphrase.
 */
#include "support/certificate.h"

#include "support/process.h"

namespace Testing {

Certificate::Certificate() {
  RunTool({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
           "/CN=test", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", KeyFile(), "-out", File()});
}

}  // namespace Testing
