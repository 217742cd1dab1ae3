# SPDX-FileCopyrightText: 2026 The Tonmira developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""What goes with the web folder: its licences and notices, and the
configuration that serves it with nginx."""
