"""Read what kelvaPost.x writes: its tables into pandas DataFrames
(read_table), a campaign's output folder into one DataFrame per table kind
(read_campaign), the -xdmf series into NumPy arrays (open_series), and the
record of a run (read_run)."""

from .campaign import read_campaign
from .run import read_run
from .series import open_series
from .tables import read_table

__all__ = ["read_table", "read_campaign", "open_series", "read_run"]
__version__ = "0.1.0"
