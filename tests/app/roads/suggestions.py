"""Suggestion words: typing 美 in the search box fetches the city's lexicon from the map-download
host; once it has landed, 美 again lists its words under the history."""
import os

from window_session_test import wait_for


def walk(session):
    session.click(160, 42)
    session.wait_text("取消", "the search input")
    session.type("美")
    session.wait_text("美")
    # The first key starts the download; its words come with the next key after it landed.
    folder = os.path.join(session.work, "Documents", "mapdata", "guangdong")
    wait_for(lambda: os.path.isdir(folder) and any(n.startswith("sw") for n in os.listdir(folder)),
             "the lexicon to land")
    session.key("BackSpace")
    session.type("美")
    session.wait_text("美食广场", "the lexicon's words")
    session.wait_text("美食街")
