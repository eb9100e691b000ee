# (filled as the pieces land)
