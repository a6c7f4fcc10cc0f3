# The paddle's guns, in the order the gun capsule upgrades them (the paddle's IDWeapon list),
# and the charged shot. Several stems make nation-5 shots; SoundID counts from the paddles' base
# in the sound list.
weapon 1 {
    MaxDamage 1
    IDFlyClass 4
    NumberOfStems 2
    AreaForStem 48
    TimeOfDelays 20
    Direction 192
    SoundID 3
}

weapon 2 {
    MaxDamage 1
    IDFlyClass 4
    NumberOfStems 2
    AreaForStem 56
    TimeOfDelays 16
    Direction 192
    OffY -8
    SoundID 3
    IDActionType 1
    IDActionClass 10
    ActionTimeLifes 9
}

weapon 3 {
    MaxDamage 1
    IDFlyClass 5
    NumberOfStems 2
    AreaForStem 64
    TimeOfDelays 10
    Direction 192
    OffY -8
    SoundID 3
    IDActionType 1
    IDActionClass 10
    ActionTimeLifes 9
}

weapon 4 {
    MaxDamage 2
    IDFlyClass 6
    NumberOfStems 3
    AreaForStem 72
    TimeOfDelays 12
    Direction 192
    OffY -8
    SoundID 4
    IDActionType 1
    IDActionClass 10
    ActionTimeLifes 9
}

# the charged shot: held to ChargeMax, it fires two bolts that break everything
weapon 8 {
    MaxDamage 3
    IDFlyClass 10
    NumberOfStems 2
    AreaForStem 40
    TimeOfDelays 30
    Direction 192
    OffY -10
    SoundID 5
    IDActionType 1
    IDActionClass 10
    ActionTimeLifes 9
}
