#!/bin/sh
# Recreates the sample folder whose listings are stored here, in DIR (default /tmp/lssample).
# Then, from inside DIR, with LC_ALL=C TZ=UTC:
#   ls -l > gnu-l.txt; ls -li > gnu-li.txt; ls -ls > gnu-ls.txt; ls -lis > gnu-lis.txt
#   ls -ln > gnu-ln.txt; ls -lg > gnu-lg.txt; ls -lo > gnu-lo.txt; ls -lgo > gnu-lgo.txt
#   ls -lF > gnu-lF.txt; ls -lR > gnu-lR.txt
#   ls -l --time-style=long-iso > gnu-long-iso.txt; ls -l --time-style=iso > gnu-iso.txt
#   (cd /dev && ls -l null zero tty0 loop0 loop1 full fd stdin) > gnu-dev.txt
# and the server listings through curl against a server rooted at DIR on 127.0.0.1:
#   curl -s ftp://127.0.0.1:PORT/ (LIST), curl -s -l ... (NLST), curl -s -X MLSD ...
# pyftpdlib: /usr/bin/python3 -m pyftpdlib -p 0 -i 127.0.0.1 -d DIR
# vsftpd:    anonymous, listen=YES, listen_address=127.0.0.1, anon_root=DIR
# The stored files were captured at 2026-12-12 16:30:21 UTC; the tests use that as "now".
set -eu
dir=${1:-/tmp/lssample}
rm -rf "$dir"
mkdir -p "$dir/movie/sub" "$dir/etc"
cd "$dir"
truncate -s 1048576 clip.ts; touch -d '2011-03-15 10:00' clip.ts
printf '0123456789' > 'my file.ts'; touch -d '2026-11-05 12:34' 'my file.ts'
: > empty.cfg; touch -d '2026-01-02 03:04' empty.cfg
printf 'x' > 'Börse vor acht.ts'; touch -d '2026-07-01 21:15' 'Börse vor acht.ts'
truncate -s 5368709120 big.ts; touch -d '2025-12-31 23:59' big.ts
ln -s /media/hdd/ hdd; touch -h -d '2026-10-01 12:34' hdd
ln -s movie movielink; touch -h -d '2026-10-01 12:34' movielink
mkfifo fifo1; touch -d '2026-12-01 00:00' fifo1
python3 -c "import socket; socket.socket(socket.AF_UNIX).bind('sock1')"
touch -h -d '2026-12-10 08:09' sock1
touch -d '2027-02-01 10:00' future.txt
touch -d '2026-12-12 16:00' today.txt
printf 'abc' > ' lead space'; touch -d '2026-09-09 09:09' ' lead space'
printf 'abc' > 'trail '; touch -d '2026-09-09 09:09' 'trail '
printf 'a' > 'arrow -> name'; touch -d '2026-09-09 09:09' 'arrow -> name'
printf '#!/bin/sh\n' > run.sh; chmod 4755 run.sh; touch -d '2026-08-08 08:08' run.sh
mkdir sticky; chmod 1777 sticky; touch -d '2024-05-05 05:05' sticky
touch -d '2026-05-05 05:05' movie/sub movie
touch -d '2026-12-12 16:30' etc
