"""One module per family of skin pictures; make_skin.py draws every module's PICTURES."""
