#!/usr/bin/env bash
# Checks the list of device interface defaults: the IBaseDevice functions (those of its role interfaces) that
# TBaseDevice does not override must be exactly the names listed in the given file between the lines
#   // Interface defaults left for later issues: begin
#   // Interface defaults left for later issues: end
# one name a line, as the line's first word after the comment slashes (the rest of the line is free text).
# Usage: scripts/device_defaults.sh <file with the list>   (exit 0: the sets agree; 1: they differ; 2: bad use)
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 <file with the list of interface defaults>" >&2
    exit 2
fi
list_file=$1
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
interface=$root/VAQPXData/Intf/DeviceIntf.h
device=$root/VAQPXData/Devices/BaseDevice.h
for file in "$list_file" "$interface" "$device"; do
    if [[ ! -f $file ]]; then
        echo "device_defaults: no file $file" >&2
        exit 2
    fi
done

# The names of a class's declarations: virtual ones ("virtual") or overriding ones ("override"), one a line, sorted.
# Comments are dropped and the bodies of inline functions are skipped, so each declaration is one statement.
class_names() {
    perl -e '
        my ($path, $class, $mode) = @ARGV;
        open my $in, "<", $path or die "$path: $!\n";
        local $/; my $text = <$in>;
        $text =~ s{//[^\n]*}{}g; $text =~ s{/\*.*?\*/}{}gs;
        $text =~ /\bclass\s+$class\b[^;{]*\{/g or die "no class $class in $path\n";
        my ($depth, $flat) = (1, "");
        for (my $i = pos($text); $i < length($text) && $depth > 0; ++$i) {
            my $c = substr($text, $i, 1);
            if ($c eq "{") { $flat .= ";" if $depth == 1; ++$depth; next; }
            if ($c eq "}") { --$depth; next; }
            $flat .= $c if $depth == 1;
        }
        my %names;
        for my $statement (split /;/, $flat) {
            if ($mode eq "virtual") {
                $names{$1} = 1 if $statement =~ /\bvirtual\b.*?\b(\w+)\s*\(/s;
            } else {
                $names{$1} = 1 if $statement =~ /\b(\w+)\s*\(.*\)[^()]*\boverride\b/s;
            }
        }
        print "$_\n" for sort keys %names;
    ' "$@"
}

# IBaseDevice is the sum of its role interfaces: its virtuals are theirs and its own.
roles=$(perl -0ne 'print join("\n", $1 =~ /public\s+(\w+)/g), "\n" if /\bclass\s+IBaseDevice\s*:([^{]*)\{/' "$interface")
virtuals=$(for class in IBaseDevice $roles; do class_names "$interface" "$class" virtual; done | sort -u)
overrides=$(class_names "$device" TBaseDevice override)
missing=$(comm -23 <(echo "$virtuals") <(echo "$overrides"))

listed=$(awk '
    /\/\/ Interface defaults left for later issues: begin/ { inside = 1; begun = 1; next }
    /\/\/ Interface defaults left for later issues: end/ { inside = 0; ended = 1; next }
    inside {
        line = $0
        sub(/^[ \t]*(\/\/+|\*|-)?[ \t]*/, "", line)
        if (match(line, /^[A-Za-z_][A-Za-z0-9_]*/))
            print substr(line, RSTART, RLENGTH)
    }
    END { if (!begun || !ended) exit 3 }
' "$list_file" | sort -u) || {
    echo "device_defaults: $list_file lacks the begin or the end line of the list" >&2
    exit 2
}

unlisted=$(comm -23 <(echo "$missing") <(echo "$listed") | sed '/^$/d')
overridden=$(comm -13 <(echo "$missing") <(echo "$listed") | sed '/^$/d')
echo "IBaseDevice functions that TBaseDevice does not override: $(echo "$missing" | sed '/^$/d' | wc -l)"
echo "$missing" | sed '/^$/d; s/^/  /'
status=0
if [[ -n $unlisted ]]; then
    echo "not in the list of $list_file:"
    echo "$unlisted" | sed 's/^/  /'
    status=1
fi
if [[ -n $overridden ]]; then
    echo "listed in $list_file, but overridden or no interface function:"
    echo "$overridden" | sed 's/^/  /'
    status=1
fi
exit $status
