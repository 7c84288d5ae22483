"""Prints a loopback TCP port that is free now, for one test run's stand-in game website."""
import socket

with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as probe:
    probe.bind(("127.0.0.1", 0))
    print(probe.getsockname()[1])
