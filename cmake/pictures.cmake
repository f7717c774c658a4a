# Shipped pictures and manual: generated from the source art in data/.
