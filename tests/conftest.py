"""The Python tests' fixtures come with the driving package they use (tests/pytest.ini puts it
on the path)."""
pytest_plugins = ["teaparty_driving.fixtures"]
