// The one translation unit that builds the libraries' shared precompiled header.
