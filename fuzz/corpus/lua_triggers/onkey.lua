function OnKey(id) end
trigger = {
	{id=0x00003A01, func=OnKey, comment="Key 1"},
}
