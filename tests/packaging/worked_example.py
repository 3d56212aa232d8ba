"""The worked example of the README: a 10 k sustain potentiometer with 1 k,
a decay of at least 200 ms and a 10 uF capacitor, generated."""

WORKED_EXAMPLE_SCRIPT = "r3r4=10k\nr5=1k\ndecay_min=200m\nc=0.00001\ngenerate\n"

WORKED_EXAMPLE_OUTPUT = "".join(
    line + "\n"
    for line in (
        '{"field":"r8_max","text":"6000"}',
        '{"field":"r9","text":"4000"}',
        '{"field":"r7","text":"9102"}',
        '{"field":"r6_max","text":"36410"}',
        '{"field":"r4_max","text":"4987"}',
        '{"field":"r4_min","text":"3520"}',
        '{"field":"r2","text":"1606"}',
        '{"field":"r1_max","text":"5668"}',
        '{"message":"Voilà vos valeurs jeune samourai !","caption":"Enjoy this release !"}',
    )
)
