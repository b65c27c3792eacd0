"""The program as scripts/run.sh runs it, for the start and memory scripts: the sample map made
once, its servers started, and the command for one run over a fresh data folder."""
import contextlib
import os
import shutil
import subprocess
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RESOURCES = os.path.join(SOURCE, "resources")


class SampleRun:
    def __init__(self, build, work, hosts):
        self.build = build
        self.work = work
        self.hosts = hosts
        self.env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")

    def command(self, run, *options):
        """kovramap headless over the sample servers and a fresh data folder for this run, at the
        sample centre; the options come before the common ones."""
        return [os.path.join(self.build, "kovramap"), "--headless", *options,
                "--data", os.path.join(self.work, "Documents%d" % run), "--resources", RESOURCES,
                "--screen", "320x568", "--position", "113.3,23.2",
                "--setting", "mapCenterPointLon=113.3", "--setting", "mapCenterPointLat=23.2",
                "--setting", "zoomLevel=16", "--setting", "searchCityName=广州",
                "--setting", "firstSetup=NO", "--setting", "updateSetup=NO"] + self.hosts


@contextlib.contextmanager
def sample_run(build, prefix):
    build = os.path.abspath(build)
    work = tempfile.mkdtemp(prefix=prefix)
    servers = None
    try:
        sample = os.path.join(work, "sample")
        subprocess.run([os.path.join(build, "tools", "make_sample_map"), os.path.join(RESOURCES, "kovramapres"),
                        sample], check=True, capture_output=True)
        servers = subprocess.Popen([os.path.join(build, "tools", "sample_servers"),
                                    os.path.join(sample, "kovramapres"), os.path.join(sample, "mapdata")],
                                   stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        yield SampleRun(build, work, servers.stdout.readline().split())
    finally:
        if servers:
            servers.terminate()
            servers.wait()
        shutil.rmtree(work, ignore_errors=True)
