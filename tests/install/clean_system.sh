#!/usr/bin/env bash
# The user's path on a clean Debian system, run there as root from the checkout (it adds users and
# changes the system): `make run`'s install step as the two kinds of sudo user, one whose sudo
# needs no password (NOPASSWD, as the default user of Debian's cloud images) and one who types it,
# and a sans face for the menu and the dialogs afterwards.
#   scripts/in-debian 13 tests/install/clean_system.sh
set -euo pipefail
checkout=$(cd "$(dirname "$0")/../.." && pwd)
failed=0
fail() {
  echo "clean_system: FAILED: $*" >&2
  failed=1
}

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends sudo >/dev/null
useradd -m -G sudo nopass
echo 'nopass ALL=(ALL) NOPASSWD: ALL' >/etc/sudoers.d/nopass
chmod 440 /etc/sudoers.d/nopass
useradd -m -G sudo withpass
echo 'withpass:a-password' | chpasswd

# One user's install step from a copy of the checkout of their own, with `password` typed at the
# terminal that script(1) gives sudo; what the terminal showed goes to the user's transcript.
install_as() {
  local user=$1 password=$2 home
  home=$(getent passwd "$user" | cut -d: -f6)
  rm -rf "$home/src"
  cp -a "$checkout" "$home/src"
  chown -R "$user:" "$home/src"
  printf '%s\n' "$password" |
    runuser -u "$user" -- script -qec "make -C '$home/src' deps-editor" "$home/transcript" >/dev/null
}

installed() { [[ $(dpkg-query -W -f='${Status}' "$1" 2>/dev/null) == "install ok installed" ]]; }

# The first installs all of the editor's packages; the second finds one of them gone again.
for user in nopass withpass; do
  [[ $user == withpass ]] && DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq fonts-liberation2 >/dev/null
  password=
  [[ $user == withpass ]] && password=a-password
  if install_as "$user" "$password"; then
    grep -a 'Installed' "/home/$user/transcript" || true
  else
    fail "the install step stopped for $user:"
    tail -n 5 "/home/$user/transcript" >&2
  fi
  installed fonts-liberation2 || fail "fonts-liberation2 not installed for $user"
done
grep -aq '\[sudo\] password for withpass' /home/withpass/transcript ||
  fail "sudo never asked withpass for the password"
! grep -aq 'password for nopass' /home/nopass/transcript || fail "sudo asked nopass for a password"

# The menu, the dialogs and the window manager's title take fontconfig's sans.
command -v fc-match >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends fontconfig >/dev/null
sans=$(fc-match -f '%{family}' sans-serif)
echo "clean_system: fc-match sans-serif: $sans"
[[ $sans != *Mono* ]] || fail "sans-serif is a monospaced face: $sans"

exit "$failed"
