"""The library's encrypted JSON bodies: AES-CBC with PKCS#7, as hex text."""
import binascii

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes


class BodyCipher:
    def __init__(self, key, iv):
        self.key = key.encode() if isinstance(key, str) else key
        self.iv = iv.encode() if isinstance(iv, str) else iv

    def encrypt(self, text):
        padder = padding.PKCS7(128).padder()
        data = padder.update(text.encode()) + padder.finalize()
        encryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.iv)).encryptor()
        return binascii.hexlify(encryptor.update(data) + encryptor.finalize()).decode()

    def decrypt(self, hex_text):
        decryptor = Cipher(algorithms.AES(self.key), modes.CBC(self.iv)).decryptor()
        data = decryptor.update(binascii.unhexlify(hex_text)) + decryptor.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        return (unpadder.update(data) + unpadder.finalize()).decode()
