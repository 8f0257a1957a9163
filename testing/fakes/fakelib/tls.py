"""A throw-away certificate authority for TLS fakes.

`make_server_context(folder)` writes "ca.pem" (the authority the client under
test is told to trust) and returns an SSL context serving a certificate for
127.0.0.1, ::1 and localhost signed by it; with `loopback=False` the
certificate names only its `hosts`. Keys never leave the folder.
"""
import datetime
import ipaddress
import os
import ssl

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import NameOID


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _write_key(path, key):
    with open(path, "wb") as out:
        out.write(key.private_bytes(serialization.Encoding.PEM,
                                    serialization.PrivateFormat.PKCS8,
                                    serialization.NoEncryption()))
    os.chmod(path, 0o600)


def _write_cert(path, cert):
    with open(path, "wb") as out:
        out.write(cert.public_bytes(serialization.Encoding.PEM))


AUTHORITY_NAME = "kivo test authority"
STRANGER_NAME = "kivo stranger authority"


def make_authority_and_server(folder, hosts=("localhost",), untrusted=False,
                              stranger_name=STRANGER_NAME, loopback=True):
    """Creates the CA and a server certificate; returns (cert path, key path).

    With `untrusted`, the server certificate is signed by a second authority
    whose certificate is not written, so a client trusting ca.pem refuses it.
    Given AUTHORITY_NAME as `stranger_name`, that authority bears ca.pem's own
    name: only a client that compares names alone takes it. Without
    `loopback`, the certificate names no address: a trusted certificate for
    another host than the one a client reaches.
    """
    os.makedirs(folder, exist_ok=True)
    now = datetime.datetime.utcnow()
    ca_key = ec.generate_private_key(ec.SECP256R1())
    ca_cert = (x509.CertificateBuilder()
               .subject_name(_name(AUTHORITY_NAME))
               .issuer_name(_name(AUTHORITY_NAME))
               .public_key(ca_key.public_key())
               .serial_number(x509.random_serial_number())
               .not_valid_before(now - datetime.timedelta(days=1))
               .not_valid_after(now + datetime.timedelta(days=30))
               .add_extension(x509.BasicConstraints(ca=True, path_length=None), critical=True)
               .add_extension(x509.KeyUsage(False, False, False, False, False, True, True,
                                            False, False), critical=True)
               .sign(ca_key, hashes.SHA256()))
    _write_cert(os.path.join(folder, "ca.pem"), ca_cert)

    signer_key, signer_cert = ca_key, ca_cert
    if untrusted:
        signer_key = ec.generate_private_key(ec.SECP256R1())
        signer_cert = (x509.CertificateBuilder()
                       .subject_name(_name(stranger_name))
                       .issuer_name(_name(stranger_name))
                       .public_key(signer_key.public_key())
                       .serial_number(x509.random_serial_number())
                       .not_valid_before(now - datetime.timedelta(days=1))
                       .not_valid_after(now + datetime.timedelta(days=30))
                       .add_extension(x509.BasicConstraints(ca=True, path_length=None),
                                      critical=True)
                       .sign(signer_key, hashes.SHA256()))

    names = []
    if loopback:
        names += [x509.IPAddress(ipaddress.ip_address("127.0.0.1")),
                  x509.IPAddress(ipaddress.ip_address("::1"))]
    names += [x509.DNSName(host) for host in hosts]
    server_key = ec.generate_private_key(ec.SECP256R1())
    server_cert = (x509.CertificateBuilder()
                   .subject_name(_name(hosts[0] if hosts else "localhost"))
                   .issuer_name(signer_cert.subject)
                   .public_key(server_key.public_key())
                   .serial_number(x509.random_serial_number())
                   .not_valid_before(now - datetime.timedelta(days=1))
                   .not_valid_after(now + datetime.timedelta(days=30))
                   .add_extension(x509.SubjectAlternativeName(names), critical=False)
                   .add_extension(x509.BasicConstraints(ca=False, path_length=None),
                                  critical=True)
                   .sign(signer_key, hashes.SHA256()))
    cert_path = os.path.join(folder, "server.pem")
    key_path = os.path.join(folder, "server.key")
    _write_cert(cert_path, server_cert)
    _write_key(key_path, server_key)
    return cert_path, key_path


def make_server_context(folder, hosts=("localhost",), untrusted=False,
                        stranger_name=STRANGER_NAME):
    cert_path, key_path = make_authority_and_server(folder, hosts, untrusted, stranger_name)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert_path, key_path)
    return context
