"""Small source trees for the tests of the project's checks: files written below a folder."""

import os


def write_tree(folder, files):
    """Writes {path: text} below `folder`, making the sub-folders."""
    for path, text in files.items():
        full = os.path.join(folder, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)
