#!/usr/bin/env python3
"""A relay on loopback between a connecting battle-sim and a host, which
passes every byte but one: the byte at OFFSET of what the connecting side
sends is inverted. It prints "listening on PORT", serves one connection and
closes both sides once either side closes. Every wait has a time limit.

Usage: spoiling_relay.py HOST_PORT OFFSET
"""
import select
import socket
import sys

host_port, offset = int(sys.argv[1]), int(sys.argv[2])
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(1)
server.settimeout(120)
print(f"listening on {server.getsockname()[1]}", flush=True)
guest, _ = server.accept()
host = socket.create_connection(("127.0.0.1", host_port), timeout=60)
passed = 0  # bytes of the connecting side passed on
while True:
    ready, _, _ = select.select([guest, host], [], [], 120)
    if not ready:
        break
    for side in ready:
        data = bytearray(side.recv(65536))
        if not data:
            guest.close()
            host.close()
            sys.exit(0)
        if side is guest:
            if passed <= offset < passed + len(data):
                data[offset - passed] ^= 0xFF
            passed += len(data)
            host.sendall(data)
        else:
            guest.sendall(data)
sys.exit(1)
