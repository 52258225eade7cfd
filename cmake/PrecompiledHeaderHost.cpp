// The source of the targets that make the shared precompiled headers: they compile nothing of their own.
