# The comet leaves a trail. Every tick of its flight it drops a glow on its centre and a spark
# just below it; both stay where they were put and fade on their own. Binding the variable to
# the other class each time makes the next attach take a fresh phantom instead of moving the
# last one along.
script Comet {
    section VAR {
        var Trail TGPPHANTOM
    }
    section ONENLARGEVELOCITY {
        phantom-bind Trail MAP Trail_Glow
        phantom-attach Trail SELF 3
        phantom-bind Trail MAP Trail_Spark
        phantom-attach Trail SELF 4
    }
}
