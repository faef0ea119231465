"""Fixtures of the tests that judge our programs from outside."""
import pytest

from virtual_desktop import VirtualDesktop


@pytest.fixture
def desktop():
    """A fresh virtual desktop of 1920 x 1080."""
    with VirtualDesktop() as fresh:
        yield fresh
