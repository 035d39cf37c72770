"""The example game's own messages as its server sees them, written apart from the client's schema to check it.

The tests' game server plays the gate and the version service, and takes this file for the rest:

    /usr/bin/python3 -B tests/peers/game_server.py --game examples/game/server/harbour.py
"""

import zlib

SCHEMAS = {
    "harbour": {
        "BerthRequest": "string captain 1",
        "BerthGranted": "string pier 1, string greeting 2",
    },
}


def answer(uri, request, types):
    assert uri == "harbour.BerthRequest" and request.captain, request
    pier = 1 + zlib.crc32(request.captain.encode()) % 12
    return types["harbour.BerthGranted"](pier=f"pier {pier}", greeting=f"Welcome ashore, captain {request.captain}")
